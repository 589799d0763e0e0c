#pragma once

#include <functional>

namespace core {

// The animations a popup plays when its controller shows or hides it; each calls `onFinish`
// (which may be empty) once it is done.
class IPopupView {
public:
    virtual ~IPopupView() = default;
    virtual void OnShowPopupAnimation(std::function<void()> onFinish) = 0;
    virtual void OnHidePopupAnimation(std::function<void()> onFinish) = 0;
};

} // namespace core
