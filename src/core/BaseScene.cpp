/*
 * Wires a scene root to its canvases and drives the lifetime of its views. Inject stores pointers
 * to what the container resolves, Initialize builds the popup controller and the view list from
 * them, and Dispose walks that same list, so Inject has to run first.
 */
#include "core/BaseScene.h"

#include <stdexcept>

#include "core/BaseView.h"
#include "core/PopupController.h"
#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"

namespace core {

BaseScene::BaseScene() = default;
BaseScene::~BaseScene() = default;

void BaseScene::Inject(engine::Injector& in) {
    _container = &in.GetContainer();
    _sceneCanvas = &in.Resolve<engine::Canvas>("SceneCanvas");
    _popupCanvas = &in.Resolve<engine::Canvas>("PopupCanvas");
    _popupViewPrefabPaths = &in.Resolve<PopupPaths>("PopupViewPrefabPaths");
}

void BaseScene::Initialize() {
    _popupController = std::make_unique<PopupController>(*this, *_popupViewPrefabPaths);
    _views = _sceneCanvas->GetSceneObject().GetComponentsInChildren<BaseView>(false);
    // The popup controller is made before this loop, so a view's OnInit can already queue a popup
    // through it.
    for (BaseView* view : _views) {
        view->OnInit();
    }
}

void BaseScene::Dispose() {
    for (BaseView* view : _views) {
        view->OnDispose();
    }
    GetEngine().GetTweens().KillByTarget(static_cast<const void*>(this));
}

PopupController& BaseScene::GetPopupController() const {
    if (_popupController == nullptr) {
        throw std::logic_error("BaseScene: the popup controller of '" + GetSceneObject().GetName() +
                               "' exists only once the scene is initialised");
    }
    return *_popupController;
}

} // namespace core
