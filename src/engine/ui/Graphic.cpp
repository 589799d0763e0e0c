#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::HitsLocalPoint(glm::vec2 localPoint, const UiPlacement& placement) const {
    return placement.rect.Contains(localPoint);
}

MaskTest Graphic::GetEffectiveMaskTest() const {
    if (maskTest != MaskTest::Auto) {
        return maskTest;
    }
    // The mask's own graphic marks the area; graphics below it are clipped to it.
    for (const Transform* t = GetTransform().GetParent(); t != nullptr; t = t->GetParent()) {
        if (const auto* mask = t->GetSceneObject().GetComponent<Mask>(); mask && mask->IsActiveAndEnabled()) {
            return MaskTest::Inside;
        }
    }
    return MaskTest::Always;
}

} // namespace engine
