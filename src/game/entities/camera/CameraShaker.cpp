/*
 * Turns a count of gathered pieces into a shake, asking the controller for the level's total on
 * every call, so nothing shakes until a controller is set.
 */
#include "game/entities/camera/CameraShaker.h"

#include <algorithm>

#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/camera/ShakeCamera.h"

namespace game {

void CameraShaker::Awake() {
    if (setting != nullptr) {
        shakeTime = setting->shakeTime;
        maxForce = setting->maxForce;
    }
}

float CameraShaker::Force(float maxForce, float activePart, int totalPiece) {
    // With maxForce 4 and 50 of 100 pieces: 0.04 x (0.5 x 50) = 1.
    const float force = (maxForce / 100.0f) * ((activePart / static_cast<float>(totalPiece)) * 50.0f);
    return std::min(force, maxForce);
}

void CameraShaker::ShakeCamera(float activePart) {
    if (!_shake || _breakableObjectController == nullptr || shakeCamera == nullptr) {
        return;
    }
    const int total = _breakableObjectController->GetTotalPiece();
    // Force divides by this total, so zero must not reach it.
    if (total <= 0) {
        return; // a level without pieces has nothing to shake about
    }
    shakeCamera->Shake(Force(maxForce, activePart, total), shakeTime);
}

} // namespace game
