#pragma once
// The installer component on a scene's root object. Binds, all made at once:
//   1. the scene canvas as engine::Canvas "SceneCanvas", only for injections into S;
//   2. the popup canvas as engine::Canvas "PopupCanvas", only for S;
//   3. the popup-path table (popup name to template path) "PopupViewPrefabPaths", only for S;
//   4. S, the scene root on this installer's own object, as itself and its interfaces (IScene and
//      the container's roles);
//   5. M, the mediator, made by the container, as itself and its interfaces.
// The scene data sets the canvases and fills the table before the scene is installed; a table
// never filled binds empty.

#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/BaseScene.h"
#include "core/BaseSceneMediator.h"
#include "engine/di/Container.h"
#include "engine/ui/Canvas.h"

namespace core {

template <class S, class M> class BaseSceneInstaller : public engine::ComponentInstaller {
    static_assert(std::is_base_of_v<BaseScene, S>, "S must derive from core::BaseScene");
    static_assert(std::is_base_of_v<BaseSceneMediator, M>, "M must derive from core::BaseSceneMediator");

public:
    using PopupPaths = BaseScene::PopupPaths;

    void InstallBindings() override {
        auto& container = GetContainer();
        container.template Bind<engine::Canvas>()
            .WithId("SceneCanvas")
            .FromInstance(Require(_sceneCanvas, "scene canvas"))
            .AsSingle()
            .NonLazy()
            .template WhenInjectedInto<S>();
        container.template Bind<engine::Canvas>()
            .WithId("PopupCanvas")
            .FromInstance(Require(_popupCanvas, "popup canvas"))
            .AsSingle()
            .NonLazy()
            .template WhenInjectedInto<S>();
        container.template Bind<PopupPaths>()
            .WithId("PopupViewPrefabPaths")
            .FromInstance(_popupViewPrefabPaths)
            .AsSingle()
            .NonLazy()
            .template WhenInjectedInto<S>();
        container.template BindInterfacesAndSelfTo<S>()
            .FromComponentOn(GetSceneObject())
            .AsSingle()
            .NonLazy();
        container.template BindInterfacesAndSelfTo<M>().AsSingle().NonLazy();
    }

    // -- scene data
    void SetSceneCanvas(engine::Canvas& canvas) { _sceneCanvas = &canvas; }
    void SetPopupCanvas(engine::Canvas& canvas) { _popupCanvas = &canvas; }
    void SetPopupViewPrefabPaths(PopupPaths paths) { _popupViewPrefabPaths = std::move(paths); }
    [[nodiscard]] const PopupPaths& GetPopupViewPrefabPaths() const { return _popupViewPrefabPaths; }

protected:
    engine::Canvas& Require(engine::Canvas* canvas, const char* what) const {
        if (canvas == nullptr) {
            throw std::logic_error("BaseSceneInstaller on '" + GetSceneObject().GetName() + "': no " + what +
                                   " was set");
        }
        return *canvas;
    }

private:
    engine::Canvas* _sceneCanvas = nullptr;
    engine::Canvas* _popupCanvas = nullptr;
    PopupPaths _popupViewPrefabPaths;
};

} // namespace core
