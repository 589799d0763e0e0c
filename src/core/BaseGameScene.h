#pragma once

#include "core/BaseScene.h"

namespace engine {
class Camera;
}

namespace core {

// A scene root with a 3D view: adds the main camera, injected as "MainCamera".
class BaseGameScene : public BaseScene {
public:
    void Inject(engine::Injector& in) override;

    [[nodiscard]] engine::Camera& GetMainCamera() const { return *_mainCamera; }

private:
    engine::Camera* _mainCamera = nullptr;
};

} // namespace core
