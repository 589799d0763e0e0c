/*
 * Shaking and the per-frame update both have no effect.
 */
#include "game/entities/ShakeCamera.h"

namespace game {

void ShakeCamera::Shake(float, float) {}
void ShakeCamera::Update() {}

} // namespace game
