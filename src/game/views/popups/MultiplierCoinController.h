#pragma once
// The coin multiplier of the end-of-level popup: a pointer sweeps back and forth over a row of
// areas, each with its own multiplier; the claim button stops it and asks for a rewarded video,
// and a finished video leaves the popup with the coins times the multiplier under the pointer.
// The no-thanks button (shown 3 seconds after the block opens) leaves with the plain coins. A
// video that is skipped or fails pays nothing and leaves the pointer stopped: claim may be pressed
// again.
//
// The labels and `multipliedEarnedCoin` follow the pointer after each of its moves; on an exact
// edge they keep their last values. Before the first move they show the first area, where the
// pointer starts.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/managers/RewardedAdResult.h"
#include "game/views/popups/PointerArea.h"
#include "game/views/popups/RewardedOffer.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class SoundController;

class MultiplierCoinController : public engine::Component {
public:
    static constexpr float NO_THANKS_DELAY = 3.0f; // seconds before the no-thanks button shows
    static constexpr float SWEEP_TIME = 1.0f;      // seconds from one end of the row to the other
    static constexpr const char* COIN_FORMAT = "+{0}";
    static constexpr const char* CLAIM_FORMAT = "CLAIM {0}X";

    // Scene data, set by the popup's template.
    engine::Button* noThanksButton = nullptr;
    engine::Button* button = nullptr;         // the claim button
    engine::RectTransform* pointer = nullptr; // only its local x moves
    engine::Text* coinText = nullptr;
    engine::Text* multiplierText = nullptr;
    std::vector<PointerArea> pointerAreas;
    std::int32_t earnedCoin = 0;
    std::int32_t multipliedEarnedCoin = 0;
    engine::Image* timer = nullptr;

    // The ad manager, the scene's signal bus, the preferences, the analytics service and the
    // scene's SoundController.
    void Inject(engine::Injector& in) override;

    // The success form / the keep-trying form: they choose the analytics events' names.
    void ShowSuccess(std::int32_t coin);
    void ShowKeepTrying(std::int32_t coin);
    // Opens the block for `coins` earned: claim shown, no-thanks hidden for NO_THANKS_DELAY.
    void Show(std::int32_t coins);
    [[nodiscard]] bool IsAdLoaded() const;

    void OnClaimButtonClicked();
    void OnNoThanksButtonClicked();
    void OnRewardedAction(RewardedAdResult result);

    [[nodiscard]] bool IsSuccess() const { return _isSuccess; }
    // The pointer is sweeping (from the block's first frame until claim is pressed).
    [[nodiscard]] bool IsPointerMoving() const { return _pointerTween.IsActive(); }
    // The multiplier of the area under the pointer at its last move (the first area's before).
    [[nodiscard]] std::int32_t GetMultiplier() const { return _multiplier; }
    // The multiplier of the coins the block credited: the area's after a finished video, 1 after
    // no-thanks (and until the block is left).
    [[nodiscard]] std::int32_t GetPaidMultiplier() const { return _paidMultiplier; }
    // The player has left the popup through this block; through a finished video.
    [[nodiscard]] bool HasLeft() const { return _left; }
    [[nodiscard]] bool IsClaimed() const { return _claimed; }

protected:
    // The block's first frame: wires the buttons and starts the pointer.
    void Start() override;

private:
    void StartPointer();
    void OnPointerMoved();
    void ShowArea(const PointerArea& area);
    // Hides the whole popup (the block's grandparent) and credits `coins` through the signal.
    void Leave(std::int32_t coins);
    [[nodiscard]] int LevelIndex() const;

    RewardedOffer _offer;
    SoundController* _sound = nullptr; // the pointer's stop
    bool _isSuccess = false;
    bool _left = false; // the popup has been left: nothing more is credited
    bool _claimed = false;
    std::int32_t _multiplier = 1;
    std::int32_t _paidMultiplier = 1;
    engine::Tween _pointerTween;
};

} // namespace game
