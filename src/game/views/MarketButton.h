#pragma once
// One upgrade button's two looks: the coin look (its price) and the video look (the upgrade for a
// rewarded video), and the run of that video through the button's prize.

#include <functional>

#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class AdPrizeController;

class MarketButton : public engine::Component {
public:
    // Scene data.
    engine::SceneObject* coinArea = nullptr;         // the price with the coin icon
    engine::SceneObject* adArea = nullptr;           // the video offer
    engine::SceneObject* transparentLayer = nullptr; // dims the button once its video paid
    AdPrizeController* adPrize = nullptr;

    // Runs a video; `result` gets true when it finished. After a finished one the button goes back
    // to the coin look with its own dimmed layer.
    void ShowRewardedAd(std::function<void(bool)> result);
    [[nodiscard]] bool CanShowAdOpportunity() const;
    void ShowAdOpportunity();
    // Back to the price: when the upgrade is affordable again, or no video is on offer.
    void ShowCoinLook();
    // The video look is showing.
    [[nodiscard]] bool IsActive() const;
    // The video prize has not paid yet in this level.
    [[nodiscard]] bool IsNotUsed() const;

private:
    void OnRewardResult(bool value);

    std::function<void(bool)> _isEarnReward;
};

} // namespace game
