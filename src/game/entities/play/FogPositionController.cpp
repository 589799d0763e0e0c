/*
 * Places the component's own transform at one of two markers, either at once or through a tween. A
 * missing marker turns the move into a no-op, so the fog stays where it is.
 */
#include "game/entities/play/FogPositionController.h"

#include "engine/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace game {

void FogPositionController::ResetFogPosition() {
    if (closeReferenceTransform != nullptr) {
        GetTransform().SetPosition(closeReferenceTransform->GetPosition());
    }
}

void FogPositionController::ZoomFog() {
    if (closeReferenceTransform != nullptr) {
        GetEngine()
            .GetTweens()
            .Move(GetTransform(), closeReferenceTransform->GetPosition(), ZOOM_TIME)
            .SetTarget(this);
    }
}

engine::Tween FogPositionController::RemoveFog() {
    if (farReferenceTransform == nullptr) {
        // With no far marker the caller gets a default-constructed Tween, not one that moves the
        // fog.
        return {};
    }
    return GetEngine()
        .GetTweens()
        .Move(GetTransform(), farReferenceTransform->GetPosition(), REMOVE_TIME)
        .SetTarget(this);
}

} // namespace game
