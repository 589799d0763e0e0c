#pragma once

namespace game {

// A tutorial step sequence ended.
struct CloseTutorialSignal {};

} // namespace game
