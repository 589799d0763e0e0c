#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCameraBrain.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/window/Screen.h"

namespace engine {

namespace {

// Root objects only: scenes keep their camera near the top, and a block's thousands of pieces are
// not worth walking every frame.
Camera* FindRootCamera(const Scene* scene) {
    if (scene == nullptr) {
        return nullptr;
    }
    Camera* found = nullptr;
    for (const auto& root : scene->GetRootObjects()) {
        auto* camera = root->GetComponent<Camera>();
        if (camera == nullptr || !camera->IsActiveAndEnabled()) {
            continue;
        }
        if (root->CompareTag("MainCamera")) {
            return camera;
        }
        found = found != nullptr ? found : camera;
    }
    return found;
}

} // namespace

Camera* Renderer::FindSceneCamera() const {
    if (const auto* cameras = _engine->GetSystem<VirtualCameraSystem>(); cameras && cameras->GetBrain()) {
        if (auto* camera = cameras->GetBrain()->GetComponent<Camera>();
            camera && camera->IsActiveAndEnabled()) {
            return camera;
        }
    }
    if (Camera* camera = FindRootCamera(_engine->GetActiveScene())) {
        return camera;
    }
    return FindRootCamera(&_engine->GetPersistentScene());
}

void Renderer::LateFrame() {
    if (Camera* camera = FindSceneCamera()) {
        const auto* screen = _engine->GetSystem<Screen>();
        camera->screenSize =
            screen != nullptr ? screen->GetSize() : glm::vec2(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    }
}

CameraView Renderer::FindCamera() {
    CameraView view;
    view.clearColor = settings.clearColor;
    const auto* screen = _engine->GetSystem<Screen>();
    const glm::vec2 size =
        screen != nullptr ? screen->GetSize() : glm::vec2(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    if (Camera* camera = FindSceneCamera()) {
        camera->screenSize = size; // the camera's screen math follows the window
        view.view = camera->GetViewMatrix();
        view.projection = camera->GetProjectionMatrix();
        view.position = camera->GetTransform().GetPosition();
        return view;
    }
    // No camera in the scene: a view from above and behind the origin, left-handed like the
    // transforms (+z forward, +x to the right).
    view.position = {0.0f, 12.0f, -16.0f};
    view.view = glm::lookAtLH(view.position, glm::vec3(0.0f, 2.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    view.projection = glm::perspectiveLH_NO(glm::radians(60.0f), size.x / size.y, 0.3f, 500.0f);
    return view;
}

} // namespace engine
