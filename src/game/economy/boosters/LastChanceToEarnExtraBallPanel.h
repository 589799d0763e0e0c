#pragma once
// The last-chance offer: when the balls have run out short of the finish, after a run of failed
// levels, a panel offers one more ball for a rewarded video. The watch button lasts the 5 seconds
// the timer shows; then only "no thanks" is left, which ends the level as failed. A watched video
// closes the panel, retires the in-game extra ball and lets the level go on with the added ball.

#include <cstdint>

#include "game/economy/boosters/ExtraBallController.h"

namespace engine {
class Image;
class SceneObject;
} // namespace engine

namespace game {

class FinishController;

class LastChanceToEarnExtraBallPanel : public ExtraBallController {
public:
    static constexpr float OFFER_SECONDS = 5.0f;

    // -- scene data (the watch button is the inherited `button`)
    engine::SceneObject* lastChanceToEarnExtraBallPanel = nullptr;
    engine::Button* noThanksButton = nullptr;
    engine::Image* timer = nullptr; // its fill runs down over the offer's seconds
    engine::SceneObject* bg = nullptr;
    ExtraBallController* extraBallInGame = nullptr;

    void Inject(engine::Injector& in) override;

    // Whether this attempt is one that may offer the ball: after `levelFailCounter` failed levels
    // in a row, a non-zero multiple of `everyFailCount`; never when either is 0.
    [[nodiscard]] static bool IsOfferDue(std::int32_t levelFailCounter, std::int32_t everyFailCount);

    // A video is ready and this level's offer has not been taken.
    [[nodiscard]] bool CanOpenPanel() const;
    // Opens the panel with the watch button and starts the offer's countdown.
    void ShowExtraBallUI();
    [[nodiscard]] bool IsNotUsed() const { return _isNotUsed; }

protected:
    void FirstFrameSetUp() override;
    void OnClickButton() override;
    void OnRewardedWatched() override;

private:
    void OnClickNoThanksButtonButton();
    void SetActive(engine::SceneObject* object, bool active);

    FinishController* _finishController = nullptr;
    bool _isNotUsed = true;
};

} // namespace game
