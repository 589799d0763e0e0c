#pragma once
// A view holding an on-screen joystick on its own object.

#include <glm/vec3.hpp>

#include "core/BaseView.h"

namespace game {

class Joystick;

class JoystickView : public core::BaseView {
public:
    // The joystick on the view's object, found when the view wakes (null when there is none).
    [[nodiscard]] Joystick* GetJoystick() const { return _joystick; }
    // (horizontal, 0, vertical) of the joystick.
    [[nodiscard]] glm::vec3 GetMovementDirection() const;

protected:
    void Awake() override;

private:
    Joystick* _joystick = nullptr;
};

} // namespace game
