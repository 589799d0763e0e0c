/*
 * Reads and changes the level as a whole by walking currentBreakableObjects on each call, so
 * totals and averages follow the list as it stands, and its entries must not be null.
 */
#include "game/entities/blocks/BreakableObjectController.h"

#include "game/entities/blocks/BreakableObject.h"

namespace game {

void BreakableObjectController::Start() {
    if (setting != nullptr) {
        _triggerDamageTaken = setting->triggerDamageTaken;
    }
}

int BreakableObjectController::GetTotalPiece() const {
    int total = 0;
    for (const BreakableObject* block : currentBreakableObjects) {
        total += block->GetTotalPiece();
    }
    return total;
}

float BreakableObjectController::AverageDamage() const {
    float sum = 0.0f;
    for (const BreakableObject* block : currentBreakableObjects) {
        // A block reports at least 1, so an untouched level averages 1: blocks reporting 1, 1 and
        // 40 give 42 / 3 = 14.
        sum += static_cast<float>(block->GetDamageTaken());
    }
    return currentBreakableObjects.empty() ? 0.0f : sum / static_cast<float>(currentBreakableObjects.size());
}

int BreakableObjectController::GetDamageTaken() {
    _damageTaken = AverageDamage();
    return static_cast<int>(_damageTaken);
}

void BreakableObjectController::SetMaterials(int materialIndex) {
    for (BreakableObject* block : currentBreakableObjects) {
        block->SetObjectMaterial(materialIndex);
    }
}

} // namespace game
