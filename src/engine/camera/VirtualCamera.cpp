/*
 * Works out a virtual camera's pose and shake, and keeps it registered with the
 * VirtualCameraSystem while it is enabled. UpdatePose writes to the object's own transform, while
 * GetNoise just returns offsets, so the shake does not pile up in the pose. Without that system in
 * the engine, enabling and disabling do nothing.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
// How far one unit of amplitude moves and turns the view.
constexpr float POSITION_SHAKE = 0.03f;
constexpr float ANGLE_SHAKE = 0.35f;

// Smooth, repeatable noise: a few sines at unrelated rates per channel.
float Wobble(double t, float seed) {
    // The weights add up to 1, so the sum stays within -1..1. The seed shifts each sine by a
    // different amount, which sets the channels apart.
    const double a = std::sin(t * 7.1 + seed * 1.7) * 0.55;
    const double b = std::sin(t * 13.3 + seed * 3.1) * 0.3;
    const double c = std::sin(t * 23.9 + seed * 5.3) * 0.15;
    return static_cast<float>(a + b + c);
}
} // namespace

void VirtualCamera::UpdatePose() {
    Transform& own = GetTransform();
    if (follow != nullptr) {
        own.SetPosition(follow->GetPosition() + followOffset);
    }
    if (lookAt != nullptr) {
        const glm::vec3 target = lookAt->GetPosition();
        // The direction is taken after following has moved the camera. A target at the camera's
        // own position gives no direction, so the rotation stays as it was.
        if (glm::length(target - own.GetPosition()) > 1e-5f) {
            own.LookAt(target);
        }
    }
}

void VirtualCamera::GetNoise(double time, glm::vec3& positionOffset, glm::vec3& eulerOffset) const {
    if (noiseAmplitude == 0.0f) {
        positionOffset = glm::vec3(0.0f);
        eulerOffset = glm::vec3(0.0f);
        return;
    }
    const double t = time * static_cast<double>(noiseFrequency);
    // With amplitude 2 each position axis stays within 0.06 and each angle below within 0.7.
    positionOffset =
        glm::vec3(Wobble(t, 1.0f), Wobble(t, 2.0f), Wobble(t, 3.0f)) * noiseAmplitude * POSITION_SHAKE;
    eulerOffset = glm::vec3(Wobble(t, 4.0f), Wobble(t, 5.0f), Wobble(t, 6.0f)) * noiseAmplitude * ANGLE_SHAKE;
}

void VirtualCamera::OnEnable() {
    if (auto* system = GetEngine().GetSystem<VirtualCameraSystem>()) {
        system->Add(*this);
    }
}

void VirtualCamera::OnDisable() {
    if (auto* system = GetEngine().GetSystem<VirtualCameraSystem>()) {
        system->Remove(*this);
    }
}

} // namespace engine
