/*
 * Switches between camera objects by their active flag, which is also what SetCamera goes by: it
 * retargets just the active ones, so it has to follow Swap to reach the newly chosen camera.
 */
#include "game/entities/camera/SwapCameras.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/SceneObject.h"

namespace game {

void SwapCameras::Swap(utils::EnumHolder::CameraType cameraType) {
    // Closing first means that a type missing from the dictionary leaves all cameras off.
    CloseAllCameras();
    if (engine::SceneObject* camera = cameras.GetValue(cameraType)) {
        camera->SetActive(true);
    }
}

void SwapCameras::SetCamera(engine::Transform* target) {
    for (const auto& pair : cameras) {
        engine::SceneObject* camera = pair.Value();
        if (camera == nullptr || !camera->IsActiveSelf()) {
            continue;
        }
        if (auto* virtualCamera = camera->GetComponent<engine::VirtualCamera>()) {
            virtualCamera->Follow(target);
            virtualCamera->LookAt(target);
        }
    }
}

void SwapCameras::CloseAllCameras() {
    for (const auto& pair : cameras) {
        if (pair.Value() != nullptr) {
            pair.Value()->SetActive(false);
        }
    }
}

} // namespace game
