/*
 * Resolves the main camera after the base injection and keeps a pointer to it.
 */
#include "core/BaseGameScene.h"

#include "engine/camera/Camera.h"
#include "engine/di/Container.h"

namespace core {

void BaseGameScene::Inject(engine::Injector& in) {
    BaseScene::Inject(in);
    _mainCamera = &in.Resolve<engine::Camera>("MainCamera");
}

} // namespace core
