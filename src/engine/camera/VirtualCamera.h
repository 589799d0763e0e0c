#pragma once
// A virtual camera: a pose the real camera can take. It may follow a target (keeping followOffset,
// in world space, from it) and look at a target; a noise amplitude shakes the view it gives
// (0 is still). The live one with the highest priority drives the real camera (the object with a
// VirtualCameraBrain); among equal priorities the one enabled last wins, so switching cameras is
// activating one camera's object and deactivating the others.

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Transform;
class VirtualCameraSystem;

class VirtualCamera : public Component {
public:
    int priority = 10;
    Transform* follow = nullptr;
    Transform* lookAt = nullptr;
    glm::vec3 followOffset{0.0f, 0.0f, -10.0f};
    float fieldOfView = 60.0f; // degrees, vertical
    float noiseAmplitude = 0.0f;
    float noiseFrequency = 1.0f;
    // Degrees (pitch, yaw, roll) the view is turned by on top of the noise, set every frame by
    // whatever shakes the camera with a motion of its own (a kick at an impact); 0 is none.
    glm::vec3 shakeTurn{0.0f};

    void Follow(Transform* target) { follow = target; }
    void LookAt(Transform* target) { lookAt = target; }
    // Moves this camera's own transform to follow and face its targets (the system calls it).
    void UpdatePose();
    // The shake to add now: a position offset (metres) and Euler angles (degrees).
    void GetNoise(double time, glm::vec3& positionOffset, glm::vec3& eulerOffset) const;

    [[nodiscard]] long GetActivationSerial() const { return _activationSerial; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VirtualCameraSystem;
    long _activationSerial = 0;
};

} // namespace engine
