/*
 * Aims the dictionary's cameras at a transform and switches their objects on or off by type,
 * passing over null entries.
 */
#include "game/entities/camera/CameraEntity.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/SceneObject.h"

namespace game {

void CameraEntity::AssignPlayerToCameras(engine::Transform* player) {
    for (const auto& pair : cameras) {
        if (pair.Value() != nullptr) {
            pair.Value()->Follow(player);
            pair.Value()->LookAt(player);
        }
    }
}

void CameraEntity::Swap(CameraType cameraType, engine::Transform* referencePosition) {
    // Without a reference the camera keeps its present targets; the activation below runs either
    // way.
    if (referencePosition != nullptr) {
        if (engine::VirtualCamera* camera = cameras.GetValue(cameraType)) {
            camera->Follow(referencePosition);
            camera->LookAt(referencePosition);
        }
    }
    // A type with no entry matches no key, so every listed camera's object is deactivated.
    for (const auto& pair : cameras) {
        if (pair.Value() != nullptr) {
            pair.Value()->GetSceneObject().SetActive(pair.Key() == cameraType);
        }
    }
}

} // namespace game
