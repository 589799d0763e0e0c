#include "game/entities/FallObjectSkinController.h"

namespace game {

void FallObjectSkinController::Awake() {}
void FallObjectSkinController::SetUniqueFallObjectDataList() {}
const engine::ObjectTemplate& FallObjectSkinController::GetFallTemplate() const {
    return usingFallObjectData->FallObject();
}
void FallObjectSkinController::ChangeBall(std::int32_t) {}
void FallObjectSkinController::EnableProductOwnership(std::int32_t) {}
FallObjectData* FallObjectSkinController::GetFallObjectData(std::int32_t) {
    return nullptr;
}

} // namespace game
