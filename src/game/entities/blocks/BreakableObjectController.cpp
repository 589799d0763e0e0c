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

int BreakableObjectController::GetDamageTaken() {
    float sum = 0.0f;
    for (const BreakableObject* block : currentBreakableObjects) {
        sum += static_cast<float>(block->GetDamageTaken());
    }
    _damageTaken =
        currentBreakableObjects.empty() ? 0.0f : sum / static_cast<float>(currentBreakableObjects.size());
    return static_cast<int>(_damageTaken);
}

void BreakableObjectController::SetMaterials(int materialIndex) {
    for (BreakableObject* block : currentBreakableObjects) {
        block->SetObjectMaterial(materialIndex);
    }
}

} // namespace game
