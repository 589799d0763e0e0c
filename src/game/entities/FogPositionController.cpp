/*
 * Resetting and zooming do nothing; RemoveFog returns a default-made tween.
 */
#include "game/entities/FogPositionController.h"

namespace game {

void FogPositionController::ResetFogPosition() {}
void FogPositionController::ZoomFog() {}
engine::Tween FogPositionController::RemoveFog() {
    return {};
}

} // namespace game
