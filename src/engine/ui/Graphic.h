#pragma once
// Base of the UI elements that draw (Image, Text): a colour, whether presses stop on it, and how it
// meets masks. Graphics draw in hierarchy order (children over parents, later siblings over
// earlier ones); the topmost raycast target under a press takes it.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
struct UiPlacement;

enum class MaskTest {
    Auto,   // inside the masks when a Mask encloses it, else everywhere
    Always, // ignore masks
    Inside, // only inside its nearest enclosing mask (with none: inside a mask on a sibling object)
    Outside // inside the masks enclosing its nearest one but outside that one (with none above it:
            // outside the masks on its sibling objects): a darkening overlay with a cut-out hole
};

class Graphic : public Component {
public:
    bool raycastTarget = true;
    MaskTest maskTest = MaskTest::Auto;

    [[nodiscard]] const glm::vec4& GetColor() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    [[nodiscard]] float GetAlpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    // The RectTransform of this object, or null (then it fills its parent).
    [[nodiscard]] RectTransform* GetRectTransform() const;
    // Whether a point in the element's own frame hits it (its rectangle by default).
    [[nodiscard]] virtual bool HitsLocalPoint(glm::vec2 localPoint, const UiPlacement& placement) const;
    // The mask test in force: Auto resolved by looking for an enclosing Mask.
    [[nodiscard]] MaskTest GetEffectiveMaskTest() const;

private:
    glm::vec4 _color{1.0f};
};

} // namespace engine
