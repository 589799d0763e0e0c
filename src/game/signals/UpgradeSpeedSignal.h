#pragma once

namespace game {

// The ball-count upgrade was paid for or granted.
struct UpgradeSpeedSignal {};

} // namespace game
