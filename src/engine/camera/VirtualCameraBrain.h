#pragma once
// Marks the real camera's object: the virtual camera system moves it to the live virtual camera's
// pose (plus its shake) every frame, blending for blendTime seconds when the live camera changes.

#include "engine/scene/Component.h"

namespace engine {

class VirtualCameraBrain : public Component {
public:
    float blendTime = 0.0f; // seconds; 0 cuts at once
    // The field of view of the live virtual camera (for the real camera's projection).
    [[nodiscard]] float GetFieldOfView() const { return _fieldOfView; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VirtualCameraSystem;
    float _fieldOfView = 60.0f;
};

} // namespace engine
