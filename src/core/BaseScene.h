#pragma once
// A scene root: the component on the scene's installer object that owns the scene's two canvases
// (by injection), its popup controller and the views found on its scene canvas. The container
// calls Initialize after everything is injected, Tick every frame and Dispose at unload.

#include <memory>
#include <string>
#include <vector>

#include "core/IScene.h"
#include "engine/scene/Component.h"
#include "utils/SerializableDictionary.h"

namespace engine {
class Canvas;
class Container;
} // namespace engine

namespace core {

class BaseView;

class BaseScene : public engine::Component, public IScene {
public:
    using Interfaces = engine::Interfaces<IScene>;
    using PopupPaths = utils::SerializableDictionary<std::string, std::string>;

    BaseScene();
    ~BaseScene() override;

    // Takes its container, "SceneCanvas", "PopupCanvas" and "PopupViewPrefabPaths". Derived
    // scenes that need more call this first.
    void Inject(engine::Injector& in) override;

    // Creates the popup controller, collects the views under the scene canvas that are active now
    // (depth first, the canvas's own object included) and calls their OnInit in that order.
    void Initialize() override;
    void Tick() override {}
    // Calls OnDispose on the collected views, then kills (without completing) the tweens that
    // target this scene root.
    void Dispose() override;

    [[nodiscard]] PopupController& GetPopupController() const override;
    [[nodiscard]] engine::Container& GetContainer() const { return *_container; }
    [[nodiscard]] engine::Canvas& GetSceneCanvas() const { return *_sceneCanvas; }
    [[nodiscard]] engine::Canvas& GetPopupCanvas() const { return *_popupCanvas; }
    [[nodiscard]] const std::vector<BaseView*>& GetViews() const { return _views; }

private:
    engine::Container* _container = nullptr;
    engine::Canvas* _sceneCanvas = nullptr;
    engine::Canvas* _popupCanvas = nullptr;
    const PopupPaths* _popupViewPrefabPaths = nullptr;
    std::unique_ptr<PopupController> _popupController;
    std::vector<BaseView*> _views;
};

} // namespace core
