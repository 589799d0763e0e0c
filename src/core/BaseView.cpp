/*
 * Connects a view to its scene at injection and to the canvas on its own object at wake-up. Show
 * and Hide switch that canvas, not the object.
 */
#include "core/BaseView.h"

#include <stdexcept>

#include "core/IScene.h"
#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SafeArea.h"

namespace core {

void BaseView::Inject(engine::Injector& in) {
    _scene = &in.Resolve<IScene>();
}

void BaseView::Awake() {
    _canvas = GetComponent<engine::Canvas>();
    if (_enableSafeArea) {
        // The flag is read only here, so enabling the safe area after Awake adds no adapter.
        _safeArea = &GetSceneObject().AddComponent<engine::SafeArea>();
    }
}

void BaseView::Update() {
    // The re-fit runs when the flag is off: the flag's name says the opposite of what it does.
    if (!_updateEveryFrame && _safeArea != nullptr) {
        _safeArea->Refresh();
    }
}

void BaseView::OnDispose() {
    GetEngine().GetTweens().KillByTarget(static_cast<const void*>(this));
}

void BaseView::Show() {
    RequireCanvas().SetEnabled(true);
    OnShow();
}

void BaseView::Hide() {
    // OnHide runs while the canvas is still enabled, mirroring Show.
    OnHide();
    RequireCanvas().SetEnabled(false);
}

engine::Canvas& BaseView::RequireCanvas() const {
    if (_canvas == nullptr) {
        throw std::logic_error("BaseView: the view on '" + GetSceneObject().GetName() +
                               "' has no canvas on its object");
    }
    return *_canvas;
}

} // namespace core
