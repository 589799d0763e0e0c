#pragma once

namespace game {

// The shop panel opens (IsActive true) or closes.
struct ToggleShopSignal {
    bool IsActive = false;
};

} // namespace game
