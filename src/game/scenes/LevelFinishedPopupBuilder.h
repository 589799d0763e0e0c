#pragma once
// The object templates of the end-of-level popups, laid out for the 540 x 960 portrait screen:
//   LevelFinishedPopupView  the headline ("SuccessfulHeader" / "KeepTryingHeader"), a card with
//       the collapse bar ("CollapseSlider", "CollapseRateText"), the skin bar of the ball being
//       collected ("SkinSlider": the ball's grey silhouette filling with its colours from the
//       bottom, "SkinProgressText") and the coins ("CoinsText"); under it either the coin
//       multiplier ("MultiplierCoinController": the row of areas x2 x3 x5 x3 x2 with the moving
//       "MultiplierPointer", "ClaimButton" with "MultiplierText" and "MultipliedCoinText", and
//       "NoThanksButton") or the plain "NextLevelButton"; over everything, hidden until a skin is
//       completed with a video ready, the skin's claim offer (see EarnSkinPopupBuilder).
//   LevelFailedPopupView    a card with the collapse bar and the coins and "PlayAgainButton".
// The skin bar's pictures are the icons of the catalogue's unique balls, by skin index.
// Register both once per engine and put {NAME, path} of each in the scene's popup-path table.

#include <vector>

#include "game/views/popups/PointerArea.h"

namespace engine {
class Engine;
}

namespace game {

inline constexpr const char* LEVEL_FINISHED_POPUP_PATH = "Popups/LevelFinishedPopupView";
inline constexpr const char* LEVEL_FAILED_POPUP_PATH = "Popups/LevelFailedPopupView";
inline constexpr const char* DAILY_REWARD_POPUP_PATH = "Popups/DailyRewardPopupView";

// The multiplier row's areas in the pointer's local x: 2, 3, 5, 3 and 2 times, left to right.
[[nodiscard]] std::vector<PointerArea> DefaultPointerAreas();

// Registers (again replaces) both templates. Reads the ball catalogue for the skin pictures;
// throws std::runtime_error naming the file when it cannot be read.
void RegisterLevelFinishedPopups(engine::Engine& engine);

} // namespace game
