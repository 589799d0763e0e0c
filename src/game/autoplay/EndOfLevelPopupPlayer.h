#pragma once
// What the autoplay player does with the end-of-level popup: it presses the popup's buttons as
// soon as they are shown. Taking offers, it claims the coin multiplier once the pointer moves (and
// the claim offer of a completed skin); otherwise it presses the next-level button, or no-thanks
// once that shows. It notes the multiplier of the coins the popup credited, and counts the videos
// watched to the end for it.

#include <cstdint>

namespace game {

class AutoPlayer;
class GameScene;
class LevelFinishedPopupView;

class EndOfLevelPopupPlayer {
public:
    // One frame of the policy; true while an end-of-level popup is on the screen and not yet
    // left, so the player does nothing else then.
    bool Update(AutoPlayer& player, GameScene& scene, double now);

    // The multiplier of the coins the popup credited: the claimed area's after a finished video,
    // else 1 (also when no popup was left).
    [[nodiscard]] std::int32_t GetMultiplier() const;
    // Counts, once each, the popup's videos watched to the end so far (Update does it too).
    void CountVideos(AutoPlayer& player);

private:
    LevelFinishedPopupView* _popup = nullptr;
    bool _skinOfferShown = false;
    bool _skinCounted = false;
    bool _multiplierCounted = false;
};

} // namespace game
