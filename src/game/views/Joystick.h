#pragma once
// An on-screen joystick: a round pad that a finger drags. While pressed its two axes give the
// finger's offset from the pad's centre, -1 to 1 at the pad's rim (the pair kept inside the unit
// circle); released, both are 0. The optional handle follows the finger inside the pad.

#include <glm/vec2.hpp>

#include "engine/ui/Selectable.h"

namespace engine {
class RectTransform;
}

namespace game {

class Joystick : public engine::Selectable {
public:
    engine::RectTransform* handle = nullptr; // moved with the axes, up to handleRange units
    float handleRange = 60.0f;

    [[nodiscard]] float GetHorizontal() const { return _axes.x; }
    [[nodiscard]] float GetVertical() const { return _axes.y; }

protected:
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event, bool inside) override;
    void OnDisable() override;

private:
    void Follow(glm::vec2 screenPosition);
    void SetAxes(glm::vec2 axes);

    glm::vec2 _axes{0.0f};
};

} // namespace game
