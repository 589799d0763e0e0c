/*
 * Leaves showing and hiding to the scene's controller and supplies animations that finish
 * immediately.
 */
#include "core/BasePopupView.h"

#include <stdexcept>

#include "core/IScene.h"
#include "core/PopupController.h"

namespace core {

void BasePopupView::Show() {
    throw std::logic_error(SHOW_ERROR);
}

void BasePopupView::Hide() {
    GetScene().GetPopupController().HidePopupView(*this);
}

void BasePopupView::OnShowPopupAnimation(std::function<void()> onFinish) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (onFinish) {
        onFinish();
    }
}

void BasePopupView::OnHidePopupAnimation(std::function<void()> onFinish) {
    if (onFinish) {
        onFinish();
    }
}

} // namespace core
