/*
 * Neither checking nor finishing has any effect, and Coins is 0 for any input.
 */
#include "game/entities/FinishController.h"

namespace game {

void FinishController::Inject(engine::Injector&) {}
void FinishController::CheckBreakableObject() {}
void FinishController::Finish() {}
std::int32_t FinishController::Coins(float, std::int32_t, std::int32_t) {
    return 0;
}

} // namespace game
