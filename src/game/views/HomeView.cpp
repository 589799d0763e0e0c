/*
 * Opens the settings popup by name through the scene's popup controller.
 */
#include "game/views/HomeView.h"

#include "core/IScene.h"
#include "core/PopupController.h"

namespace game {

void HomeView::OnSettingsButtonClicked() {
    GetScene().GetPopupController().ShowPopupView(SETTINGS_POPUP);
}

} // namespace game
