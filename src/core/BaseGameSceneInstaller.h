#pragma once
// The installer of a scene with a 3D view: the bindings of BaseSceneInstaller, then the main
// camera as engine::Camera "MainCamera", made at once, only for injections into TScene.

#include <type_traits>

#include "core/BaseGameScene.h"
#include "core/BaseSceneInstaller.h"
#include "engine/camera/Camera.h"

namespace core {

template <class TScene, class TMediator>
class BaseGameSceneInstaller : public BaseSceneInstaller<TScene, TMediator> {
public:
    void InstallBindings() override {
        BaseSceneInstaller<TScene, TMediator>::InstallBindings();
        if (_mainCamera == nullptr) {
            throw std::logic_error("BaseGameSceneInstaller on '" + this->GetSceneObject().GetName() +
                                   "': no main camera was set");
        }
        this->GetContainer()
            .template Bind<engine::Camera>()
            .WithId("MainCamera")
            .FromInstance(*_mainCamera)
            .AsSingle()
            .NonLazy()
            .template WhenInjectedInto<TScene>();
    }

    // -- scene data
    void SetMainCamera(engine::Camera& camera) { _mainCamera = &camera; }

private:
    engine::Camera* _mainCamera = nullptr;
};

} // namespace core
