#pragma once
// Shakes a virtual camera through its noise amplitude: set to the intensity, then faded linearly
// to 0 over the given time.

#include "engine/scene/Component.h"

namespace engine {
class VirtualCamera;
}

namespace game {

class ShakeCamera : public engine::Component {
public:
    engine::VirtualCamera* virtualCamera = nullptr;

    void Shake(float intensity, float time);
    [[nodiscard]] bool IsShaking() const { return _shakeTimerCurrent > 0.0f; }

protected:
    void Update() override;

private:
    float _shakeTimerCurrent = 0.0f;
    float _shakeTimerTotal = 0.0f;
    float _startIntensity = 0.0f;
};

} // namespace game
