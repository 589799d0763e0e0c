/*
 * Turns a release inside the element into a click; Click itself tests the button's state, so calls
 * from code obey the same conditions.
 */
#include "engine/ui/Button.h"

#include "engine/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Button::Click() {
    if (IsInteractable() && IsActiveAndEnabled()) {
        if (auto* ui = GetEngine().GetSystem<UiSystem>()) {
            ui->onButtonClick.Invoke(*this);
        }
        onClick.Invoke();
    }
}

void Button::OnPointerUp(const PointerEvent& /*event*/, bool inside) {
    if (inside) {
        Click();
    }
}

} // namespace engine
