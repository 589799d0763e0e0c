#include "game/entities/camera/ShakeCamera.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/Engine.h"
#include "engine/camera/VirtualCamera.h"

namespace game {

void ShakeCamera::Shake(float intensity, float time) {
    if (virtualCamera != nullptr) {
        virtualCamera->noiseAmplitude = intensity;
    }
    _startIntensity = intensity;
    _shakeTimerCurrent = time;
    _shakeTimerTotal = time;
}

void ShakeCamera::Update() {
    if (_shakeTimerCurrent <= 0.0f) {
        return;
    }
    _shakeTimerCurrent -= GetEngine().GetTime().deltaTime;
    const float t =
        _shakeTimerTotal > 0.0f ? std::clamp(1.0f - _shakeTimerCurrent / _shakeTimerTotal, 0.0f, 1.0f) : 1.0f;
    if (virtualCamera != nullptr) {
        virtualCamera->noiseAmplitude = glm::mix(_startIntensity, 0.0f, t);
    }
}

} // namespace game
