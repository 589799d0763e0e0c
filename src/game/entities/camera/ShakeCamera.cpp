#include "game/entities/camera/ShakeCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/common.hpp>

#include "engine/Engine.h"
#include "engine/camera/VirtualCamera.h"

namespace game {

namespace {
// Two unrelated rates, so that the view never passes back through the same place a frame later.
constexpr float KICK_PITCH_HZ = 11.0f;
constexpr float KICK_YAW_HZ = 14.5f;
} // namespace

void ShakeCamera::Kick(float degrees, float time) {
    if (degrees <= 0.0f || time <= 0.0f || degrees < GetKickStrength()) {
        return;
    }
    _kickDegrees = degrees;
    _kickTime = time;
    _kickElapsed = 0.0f;
}

float ShakeCamera::GetKickStrength() const {
    if (_kickElapsed >= _kickTime) {
        return 0.0f;
    }
    const float left = 1.0f - _kickElapsed / _kickTime;
    return _kickDegrees * left * left; // a quick fall: most of it shows in the first tenth of a second
}

void ShakeCamera::Shake(float intensity, float time) {
    if (virtualCamera != nullptr) {
        virtualCamera->noiseAmplitude = intensity;
    }
    _startIntensity = intensity;
    _shakeTimerCurrent = time;
    _shakeTimerTotal = time;
}

void ShakeCamera::Update() {
    UpdateKick();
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

void ShakeCamera::UpdateKick() {
    if (_kickTime <= 0.0f) {
        return;
    }
    _kickElapsed += GetEngine().GetTime().deltaTime;
    glm::vec3 turn{0.0f};
    if (const float strength = GetKickStrength(); strength > 0.0f) {
        constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
        turn.x = strength * std::sin(TAU * KICK_PITCH_HZ * _kickElapsed + 0.4f);
        turn.y = strength * std::sin(TAU * KICK_YAW_HZ * _kickElapsed + 2.1f);
    } else {
        _kickTime = 0.0f; // done: the view is back where the camera puts it
    }
    if (virtualCamera != nullptr) {
        virtualCamera->shakeTurn = turn;
    }
}

} // namespace game
