/*
 * Every method here has no effect, and Force is always 0.
 */
#include "game/entities/CameraShaker.h"

namespace game {

void CameraShaker::Awake() {}
void CameraShaker::ShakeCamera(float) {}
float CameraShaker::Force(float, float, int) {
    return 0.0f;
}

} // namespace game
