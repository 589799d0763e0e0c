/*
 * Maps the joystick's two axes to a direction in the horizontal plane: (0.6, 0.8) becomes (0.6, 0,
 * 0.8).
 */
#include "game/views/JoystickView.h"

#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "game/views/Joystick.h"

namespace game {

void JoystickView::Awake() {
    BaseView::Awake();
    // Looked up only once, so the joystick must already be on this object.
    _joystick = GetComponent<Joystick>();
}

glm::vec3 JoystickView::GetMovementDirection() const {
    if (_joystick == nullptr) {
        throw std::logic_error("JoystickView on '" + GetSceneObject().GetName() +
                               "': no joystick on its object");
    }
    return {_joystick->GetHorizontal(), 0.0f, _joystick->GetVertical()};
}

} // namespace game
