/*
 * Converts a finger's screen position into two axes and moves the handle to match. Press and drag
 * both go through Follow, and every change ends in SetAxes, which keeps axes and handle in step.
 */
#include "game/views/Joystick.h"

#include <glm/geometric.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void Joystick::OnPointerDown(const engine::PointerEvent& event) {
    Follow(event.screenPosition);
}

void Joystick::OnPointerDrag(const engine::PointerEvent& event) {
    Follow(event.screenPosition);
}

void Joystick::OnPointerUp(const engine::PointerEvent&, bool) {
    SetAxes(glm::vec2(0.0f));
}

// A pad disabled while held goes back to centre, so it does not keep its last direction.
void Joystick::OnDisable() {
    Selectable::OnDisable();
    SetAxes(glm::vec2(0.0f));
}

void Joystick::Follow(glm::vec2 screenPosition) {
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const engine::Rect screen = rect->GetScreenRect();
    const glm::vec2 radius = screen.Size() * 0.5f;
    if (radius.x <= 0.0f || radius.y <= 0.0f) {
        return;
    }
    // Each axis is scaled by its own half size: on a 200 by 100 pad, an offset of (50, 25) gives
    // (0.5, 0.5).
    glm::vec2 axes = (screenPosition - screen.Center()) / radius;
    const float length = glm::length(axes);
    if (length > 1.0f) {
        axes /= length;
    }
    SetAxes(axes);
}

void Joystick::SetAxes(glm::vec2 axes) {
    _axes = axes;
    if (handle != nullptr) {
        handle->SetAnchoredPosition(axes * handleRange);
    }
}

} // namespace game
