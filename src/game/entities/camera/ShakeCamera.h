#pragma once
// Shakes a virtual camera through its noise amplitude: set to the intensity, then faded linearly
// to 0 over the given time. A kick adds a short, quick shake of its own on top (an impact).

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
    // Turns the view back and forth by up to `degrees`, fading out over `time` seconds, fast enough
    // that frames a few hundredths of a second apart show it. A kick weaker than what is left of
    // the one under way changes nothing.
    void Kick(float degrees, float time);
    [[nodiscard]] bool IsKicking() const { return _kickElapsed < _kickTime; }
    // What is left of the kick's strength, in degrees.
    [[nodiscard]] float GetKickStrength() const;

protected:
    void Update() override;

private:
    void UpdateKick();

    float _shakeTimerCurrent = 0.0f;
    float _shakeTimerTotal = 0.0f;
    float _startIntensity = 0.0f;
    float _kickDegrees = 0.0f;
    float _kickTime = 0.0f;
    float _kickElapsed = 0.0f;
};

} // namespace game
