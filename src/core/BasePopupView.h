#pragma once
// A view created on demand from an object template by the scene's PopupController, shown one at a
// time and destroyed when hidden. Only the controller shows a popup; Hide asks the controller.

#include "core/BaseView.h"
#include "core/IPopupView.h"

namespace core {

class BasePopupView : public BaseView, public IPopupView {
public:
    static constexpr const char* SHOW_ERROR = "You cannot call Show() method of PopupView directly.";

    // Always throws std::logic_error with SHOW_ERROR.
    void Show() override;
    // Hands the popup to its scene's controller, which animates it out and destroys it.
    void Hide() override;

    // Both call `onFinish` at once; derived popups animate and call it when done.
    void OnShowPopupAnimation(std::function<void()> onFinish) override;
    void OnHidePopupAnimation(std::function<void()> onFinish) override;
};

} // namespace core
