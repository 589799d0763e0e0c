/*
 * Picks the tint from the interactable and pressed flags, and makes the UI system forget an
 * element that is disabled or destroyed.
 */
#include "engine/ui/Selectable.h"

#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Ending the press here keeps a later re-enable from showing pressedColor for an old touch.
    if (!interactable) {
        _pressed = false;
    }
}

glm::vec4 Selectable::GetTint() const {
    // Disabled wins over pressed.
    if (!_interactable) {
        return disabledColor;
    }
    return _pressed ? pressedColor : normalColor;
}

Graphic* Selectable::GetTargetGraphic() const {
    return targetGraphic != nullptr ? targetGraphic : GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    _pressed = false;
    if (auto* ui = GetEngine().GetSystem<UiSystem>()) {
        ui->Forget(*this);
    }
}

void Selectable::OnDestroy() {
    if (auto* ui = GetEngine().GetSystem<UiSystem>()) {
        ui->Forget(*this);
    }
}

} // namespace engine
