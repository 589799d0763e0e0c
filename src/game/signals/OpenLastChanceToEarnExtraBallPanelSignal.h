#pragma once

namespace game {

// The balls ran out with the collapse below the finish threshold.
struct OpenLastChanceToEarnExtraBallPanelSignal {};

} // namespace game
