#pragma once
// Base of the UI elements a finger works (Button, Slider): the interactable flag, the tint of a
// target graphic by state, and the pointer hooks the UI calls. A press reaches the nearest
// Selectable at or above the graphic it landed on, interactable or not (a disabled button still
// covers what is behind it); only interactable ones react.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Graphic;
class UiSystem;

struct PointerEvent {
    int fingerIndex = 0;
    glm::vec2 screenPosition{0.0f}; // pixels, origin bottom-left
};

class Selectable : public Component {
public:
    Graphic* targetGraphic = nullptr; // tinted by state; the graphic on the same object when null
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    [[nodiscard]] bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable);
    [[nodiscard]] bool IsPressed() const { return _pressed; }
    // The colour that multiplies the target graphic's own colour now.
    [[nodiscard]] glm::vec4 GetTint() const;
    [[nodiscard]] Graphic* GetTargetGraphic() const;

protected:
    friend class UiSystem;
    // Called by the UI while interactable. Up comes with `inside` = released over this element.
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&, bool /*inside*/) {}

    void OnDisable() override;
    void OnDestroy() override;

private:
    bool _interactable = true;
    bool _pressed = false;
};

} // namespace engine
