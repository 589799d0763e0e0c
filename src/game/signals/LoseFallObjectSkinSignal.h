#pragma once

namespace game {

// The player declines the completed skin, or it could not be offered.
struct LoseFallObjectSkinSignal {};

} // namespace game
