#pragma once
// Chooses the live virtual camera and drives the real camera with it, after the late per-frame
// hooks (so that targets moved this frame are followed this frame).

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/EngineSystem.h"

namespace engine {

class Engine;
class VirtualCamera;
class VirtualCameraBrain;

class VirtualCameraSystem : public EngineSystem {
public:
    explicit VirtualCameraSystem(Engine& engine) : _engine(&engine) {}

    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    // The live camera: the highest priority, then the latest enabled; null when none is.
    [[nodiscard]] VirtualCamera* GetLiveCamera() const;
    // The brain that is driven: the one enabled last.
    [[nodiscard]] VirtualCameraBrain* GetBrain() const { return _brain; }
    void SetBrain(VirtualCameraBrain* brain) { _brain = brain; }

    void LateFrame() override;

private:
    Engine* _engine;
    std::vector<VirtualCamera*> _cameras;
    VirtualCameraBrain* _brain = nullptr;
    long _lastLiveSerial = 0; // activation serial of the last live camera; 0 for none yet
    glm::vec3 _blendFromPosition{0.0f};
    glm::quat _blendFromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _blendElapsed = 0.0f;
    float _blendDuration = 0.0f;
    long _nextSerial = 1;
};

} // namespace engine
