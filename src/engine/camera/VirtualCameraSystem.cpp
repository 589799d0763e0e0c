/*
 * Poses the registered virtual cameras each late frame, picks the live one and writes its pose,
 * blend and shake to the brain's object. Cameras and brain are held as plain pointers, so they
 * must be taken out before they are destroyed. Activation serials serve twice: they break ties in
 * priority and tell LateFrame that the live camera has changed.
 */
#include "engine/camera/VirtualCameraSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraBrain.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void VirtualCameraBrain::OnEnable() {
    if (auto* system = GetEngine().GetSystem<VirtualCameraSystem>()) {
        system->SetBrain(this);
    }
}

void VirtualCameraBrain::OnDisable() {
    // Another brain may have taken over since; disabling the older one must not disconnect it.
    if (auto* system = GetEngine().GetSystem<VirtualCameraSystem>(); system && system->GetBrain() == this) {
        system->SetBrain(nullptr);
    }
}

void VirtualCameraSystem::Add(VirtualCamera& camera) {
    // The serial is renewed even for a camera already listed, which makes it the latest among
    // equals and, if it is live, starts a new blend.
    camera._activationSerial = _nextSerial++;
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) {
        _cameras.push_back(&camera);
    }
}

void VirtualCameraSystem::Remove(VirtualCamera& camera) {
    std::erase(_cameras, &camera);
}

VirtualCamera* VirtualCameraSystem::GetLiveCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : _cameras) {
        if (best == nullptr || camera->priority > best->priority ||
            (camera->priority == best->priority &&
             camera->GetActivationSerial() > best->GetActivationSerial())) {
            best = camera;
        }
    }
    return best;
}

void VirtualCameraSystem::LateFrame() {
    // Cameras that are not live are posed too, so a switch finds them already in place.
    for (VirtualCamera* camera : _cameras) {
        camera->UpdatePose();
    }
    VirtualCamera* live = GetLiveCamera();
    if (_brain == nullptr || live == nullptr) {
        return;
    }
    Transform& real = _brain->GetTransform();
    const float deltaTime = _engine->GetTime().deltaTime;
    // Serials start at 1, so the initial 0 differs from any camera's and the first one always
    // enters this branch.
    if (live->GetActivationSerial() != _lastLiveSerial) {
        // Blend from where the real camera is now (the first camera is cut to at once).
        _blendFromPosition = real.GetPosition();
        _blendFromRotation = real.GetRotation();
        _blendElapsed = 0.0f;
        _blendDuration = _lastLiveSerial != 0 ? _brain->blendTime : 0.0f;
        _lastLiveSerial = live->GetActivationSerial();
    } else {
        _blendElapsed += deltaTime;
    }
    glm::vec3 position = live->GetTransform().GetPosition();
    glm::quat rotation = live->GetTransform().GetRotation();
    // The live pose is read afresh each frame, so the blend ends on a moving target without a
    // jump. With a duration of 2 s and 0.5 s elapsed, t is 0.25 and eased about 0.156.
    if (_blendDuration > 0.0f && _blendElapsed < _blendDuration) {
        const float t = _blendElapsed / _blendDuration;
        const float eased = t * t * (3.0f - 2.0f * t);
        position = glm::mix(_blendFromPosition, position, eased);
        rotation = glm::slerp(_blendFromRotation, rotation, eased);
    }
    glm::vec3 shake{0.0f};
    glm::vec3 turn{0.0f};
    live->GetNoise(_engine->GetTime().time, shake, turn);
    // Shake is added after the blend, so it acts at full strength during one. The offset is turned
    // by the rotation and the angles multiply on the right, so both follow the view's own axes.
    real.SetPositionAndRotation(position + rotation * shake,
                                rotation * QuatFromEuler(turn + live->shakeTurn));
    _brain->_fieldOfView = live->fieldOfView;
    // The field of view is not blended: it changes on the first frame of a switch.
    if (auto* camera = _brain->GetComponent<Camera>()) {
        camera->fieldOfView = live->fieldOfView;
    }
}

} // namespace engine
