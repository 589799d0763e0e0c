#pragma once
// The home view: the screen's settings button opens the settings popup.

#include "core/BaseView.h"

namespace game {

class HomeView : public core::BaseView {
public:
    static constexpr const char* SETTINGS_POPUP = "SettingsPopupView";

    // Bound to the settings button by the scene builder.
    void OnSettingsButtonClicked();
};

} // namespace game
