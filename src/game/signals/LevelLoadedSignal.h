#pragma once

namespace game {

// The level loader chose the level and the next four; the level cycle starts.
struct LevelLoadedSignal {};

} // namespace game
