/*
 * Nothing is dropped, counted or written here, and TriggerFalling returns null for any input, so
 * its caller must not dereference the result unchecked.
 */
#include "game/entities/FallObjectController.h"

namespace game {

void FallObjectController::Inject(engine::Injector&) {}
void FallObjectController::IncreaseBallCountObject() {}
FallObject* FallObjectController::TriggerFalling(float, float, const engine::ObjectTemplate&) {
    return nullptr;
}
void FallObjectController::TriggerFinish() {}
void FallObjectController::SetBallMass(FallObject&) {}
void FallObjectController::PunchBallCountText() {}
void FallObjectController::WriteBallCount() {}

} // namespace game
