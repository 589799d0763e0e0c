/*
 * Shows and flips three stored switches. Each press handler follows the same order: write the
 * inverted preference, apply the preferences to the game, then rebuild the labels from what is
 * stored. The view keeps no copy of the switch states, so the labels cannot drift from the
 * preferences. Inject must run before OnShow, which already reads the preferences and the
 * translations.
 */
#include "game/views/popups/SettingsPopupView.h"

#include <string>

#include "engine/di/Container.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "game/managers/PlayerSwitches.h"
#include "game/project/IVibrationManager.h"
#include "game/save/IPreferencesManager.h"

namespace game {

namespace {

// Copies the format in one pass, replacing each marker with its text. Inserted text is not scanned
// again, so a translation that contains "{1}" stays as written. Near the end of the format,
// compare sees fewer than three characters and simply does not match.
std::string Format(std::string_view format, const std::string& first, const std::string& second) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 3, "{0}") == 0) {
            out += first;
            // Adding 2 here and 1 in the loop header skips the three-character marker: a "{0}" at
            // index 0 continues at index 3.
            i += 2;
        } else if (format.compare(i, 3, "{1}") == 0) {
            out += second;
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

void Write(engine::Text* text, std::string label) {
    if (text != nullptr) {
        text->SetText(std::move(label));
    }
}

} // namespace

void SettingsPopupView::Inject(engine::Injector& in) {
    BasePopupView::Inject(in);
    _preferencesManager = &in.Resolve<IPreferencesManager>();
    _vibrationManager = &in.Resolve<IVibrationManager>();
    _localization = &in.Resolve<engine::Localization>();
}

void SettingsPopupView::OnShow() {
    UpdateButtonStates();
}

void SettingsPopupView::OnCloseButtonClicked() {
    Hide();
}

void SettingsPopupView::OnSoundsButtonClicked() {
    // Stored first, because ApplySwitches is given no value and hands over the preferences
    // themselves.
    _preferencesManager->SetSound(!_preferencesManager->GetSound());
    ApplySwitches();
    UpdateButtonStates();
}

void SettingsPopupView::OnMusicsButtonClicked() {
    _preferencesManager->SetMusic(!_preferencesManager->GetMusic());
    ApplySwitches();
    UpdateButtonStates();
}

void SettingsPopupView::OnVibrationsButtonClicked() {
    _preferencesManager->SetVibration(!_preferencesManager->GetVibration());
    ApplySwitches();
    UpdateButtonStates();
    // Reads the value just stored, so only switching on gives a pulse. It comes after
    // ApplySwitches so the pulse is requested with the new setting already applied.
    if (_preferencesManager->GetVibration()) {
        _vibrationManager->Haptic(engine::HapticPreset::LightImpact);
    }
}

void SettingsPopupView::UpdateButtonStates() {
    Write(_soundButtonText, Label("button_sounds", _preferencesManager->GetSound()));
    Write(_musicButtonText, Label("button_music", _preferencesManager->GetMusic()));
    Write(_vibrationButtonText, Label("button_vibration", _preferencesManager->GetVibration()));
}

void SettingsPopupView::ApplySwitches() {
    PlayerSwitches::Apply(GetEngine(), *_preferencesManager);
}

std::string SettingsPopupView::Label(const char* term, bool on) const {
    // The switch's name fills {0} and its state fills {1}; both are looked up on each call, so a
    // refresh uses the translations current at that time.
    return Format(ButtonFormat, _localization->Translate(term),
                  _localization->Translate(on ? "button_on" : "button_off"));
}

} // namespace game
