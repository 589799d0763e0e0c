/*
 * Fills the daily reward's labels from an offer and hides the popup on Collect. Inject has to run
 * before InitWithOffer, which needs the localization whenever there is a day label.
 */
#include "game/views/popups/DailyRewardPopupView.h"

#include "engine/di/Container.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "game/views/LabelFormat.h"
#include "game/views/popups/LevelFinishedPopupView.h"

namespace game {

void DailyRewardPopupView::Inject(engine::Injector& in) {
    BasePopupView::Inject(in);
    _localization = &in.Resolve<engine::Localization>();
}

void DailyRewardPopupView::InitWithOffer(const DailyRewardOffer& offer, int cycleDays) {
    if (_dayText != nullptr) {
        const std::string format = _localization->Translate(DAY_TERM);
        // "{1}" first, so that the day's number cannot be mistaken for a placeholder.
        std::string text = format;
        // With a streak of 3 in a 7-day cycle, "Day {0} of {1}" becomes "Day {0} of 7" here, then
        // "Day 3 of 7" below. A translation without "{1}" keeps its text.
        if (const auto at = text.find("{1}"); at != std::string::npos) {
            text.replace(at, 3, std::to_string(cycleDays));
        }
        _dayText->SetText(FormatLabel(text, offer.streak));
    }
    if (_coinsText != nullptr) {
        _coinsText->SetText(FormatLabel(LevelFinishedPopupView::COINS_FORMAT, offer.coins));
    }
}

void DailyRewardPopupView::OnCollectButtonClicked() {
    Hide();
}

} // namespace game
