/*
 * A release inside becomes a click, which is dropped unless the button is interactable, active and
 * enabled.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (IsInteractable() && IsActiveAndEnabled()) {
        onClick.Invoke();
    }
}

void Button::OnPointerUp(const PointerEvent& /*event*/, bool inside) {
    if (inside) {
        Click();
    }
}

} // namespace engine
