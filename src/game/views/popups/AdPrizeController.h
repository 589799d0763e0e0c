#pragma once
// The video prize of one upgrade button: runs a rewarded video through the ad manager and
// remembers whether the last one finished, so that each upgrade is given for a video once per
// level (the controller is made anew with every level).

#include <functional>

#include "engine/scene/Component.h"
#include "game/managers/RewardedAdResult.h"

namespace game {

class AdManager;

class AdPrizeController : public engine::Component {
public:
    // Scene data: the scene's ad manager; without one no video is ever offered.
    void SetAdManager(AdManager* adManager) { _adManager = adManager; }

    // Asks for a video; `result` gets true exactly when it finished.
    void ShowRewarded(std::function<void(bool)> result);
    // A rewarded video is ready to be shown.
    [[nodiscard]] bool CanShowRewarded() const;
    [[nodiscard]] bool IsUsed() const { return _isUsed; }

private:
    void OnRewardedResult(RewardedAdResult result);

    AdManager* _adManager = nullptr;
    bool _isUsed = false;
    std::function<void(bool)> _resultAction;
};

} // namespace game
