#pragma once

namespace game {

// The player claims the completed skin.
struct EarnFallObjectSkinSignal {};

} // namespace game
