#pragma once

namespace game {

// Open the end-of-level popup without a skin bar (after a failure, or a win with every skin earned).
struct OpenLevelFinishedPopUpViewWithoutEarningSkinPiecesSignal {};

} // namespace game
