/*
 * Keeps the ball list, a second list of pointers to its Unique entries, and a pointer to the ball
 * in use. Both kinds of pointer aim into fallObjectDataList, so that list must be filled before
 * Awake and not grow or shrink afterwards.
 */
#include "game/entities/FallObjectSkinController.h"

#include <stdexcept>

namespace game {

void FallObjectSkinController::Awake() {
    SetUniqueFallObjectDataList();
}

// Appends without clearing, so a second call would list each unique ball twice.
void FallObjectSkinController::SetUniqueFallObjectDataList() {
    for (FallObjectData& data : fallObjectDataList) {
        if (data.fallObjectType == FallObjectData::FallObjectTypes::Unique) {
            uniqueFallObjectDataList.push_back(&data);
        }
    }
}

const engine::ObjectTemplate& FallObjectSkinController::GetFallTemplate() const {
    if (usingFallObjectData == nullptr) {
        throw std::logic_error("FallObjectSkinController: no ball is in use");
    }
    return usingFallObjectData->FallObject();
}

void FallObjectSkinController::ChangeBall(std::int32_t ID) {
    for (FallObjectData& data : fallObjectDataList) {
        if (data.id == ID) {
            usingFallObjectData = &data; // the last entry with the id wins
        }
    }
}

void FallObjectSkinController::EnableProductOwnership(std::int32_t productId) {
    if (FallObjectData* data = GetFallObjectData(productId)) {
        data->HasFallObject = true;
    }
}

// Stops at the first match, unlike ChangeBall; with a repeated id the two can settle on different
// entries.
FallObjectData* FallObjectSkinController::GetFallObjectData(std::int32_t productId) {
    for (FallObjectData& data : fallObjectDataList) {
        if (data.id == productId) {
            return &data;
        }
    }
    return nullptr;
}

} // namespace game
