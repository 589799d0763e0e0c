#pragma once
// The daily reward's popup: which day of the cycle it is and the coins it credited (they are in
// the balance already); Collect closes it.

#include <string>

#include "core/BasePopupView.h"
#include "game/economy/DailyReward.h"

namespace engine {
class Localization;
class Text;
} // namespace engine

namespace game {

class DailyRewardPopupView : public core::BasePopupView {
public:
    static constexpr const char* NAME = "DailyRewardPopupView";
    static constexpr const char* DAY_TERM = "daily_reward_day"; // "Day {0} of {1}"

    // Scene data.
    void SetDayText(engine::Text& text) { _dayText = &text; }
    void SetCoinsText(engine::Text& text) { _coinsText = &text; }
    [[nodiscard]] engine::Text* GetDayText() const { return _dayText; }
    [[nodiscard]] engine::Text* GetCoinsText() const { return _coinsText; }

    // The scene as every view, and the term tables when bound.
    void Inject(engine::Injector& in) override;

    // Writes the day of `offer` out of `cycleDays` and its coins.
    void InitWithOffer(const DailyRewardOffer& offer, int cycleDays);
    void OnCollectButtonClicked();

private:
    engine::Text* _dayText = nullptr;
    engine::Text* _coinsText = nullptr;
    const engine::Localization* _localization = nullptr;
};

} // namespace game
