#pragma once
// The settings popup: Sound, Music and Vibration switches, each a button whose label shows the
// switch's name on the left and On/Off on the right in the player's language. A press flips the
// stored switch, applies it to the game at once and rewrites the labels; turning vibration on
// plays one light haptic so the player feels it.

#include <string>

#include "core/BasePopupView.h"

namespace engine {
class Localization;
class Text;
} // namespace engine

namespace game {

class IPreferencesManager;
class IVibrationManager;

class SettingsPopupView : public core::BasePopupView {
public:
    static constexpr const char* NAME = "SettingsPopupView";
    // The name left-aligned and the state right-aligned on one visual line.
    static constexpr const char* ButtonFormat =
        "<align=left><line-height=0>{0}\n<align=right><line-height=0>{1}";

    // Scene data: the three switch labels.
    void SetSoundButtonText(engine::Text& text) { _soundButtonText = &text; }
    void SetMusicButtonText(engine::Text& text) { _musicButtonText = &text; }
    void SetVibrationButtonText(engine::Text& text) { _vibrationButtonText = &text; }

    // Takes the scene, both preference and vibration services, and the term tables when bound.
    void Inject(engine::Injector& in) override;

    void OnShow() override;
    void OnCloseButtonClicked();
    void OnSoundsButtonClicked();
    void OnMusicsButtonClicked();
    void OnVibrationsButtonClicked();

private:
    void UpdateButtonStates();
    void ApplySwitches();
    [[nodiscard]] std::string Label(const char* term, bool on) const;

    engine::Text* _soundButtonText = nullptr;
    engine::Text* _musicButtonText = nullptr;
    engine::Text* _vibrationButtonText = nullptr;
    IPreferencesManager* _preferencesManager = nullptr;
    IVibrationManager* _vibrationManager = nullptr;
    const engine::Localization* _localization = nullptr;
};

} // namespace game
