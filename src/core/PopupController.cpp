/*
 * Queues popups and shows them one after another over a shared fading background. A request
 * creates an inactive object, Enqueue appends the popup, and Notify moves the front of the queue
 * into _activePopupView when that is free. Hiding frees it again, and the end of the hide
 * animation destroys the popup and calls Notify once more. The active pointer, the queue and
 * _hidingPopups together decide whether the background may fade out.
 */
#include "core/PopupController.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/BaseScene.h"
#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace core {

namespace {

constexpr glm::vec4 BLACK{0.0f, 0.0f, 0.0f, 1.0f};

glm::vec4 Black(float alpha) {
    return {BLACK.r, BLACK.g, BLACK.b, alpha};
}

} // namespace

PopupController::PopupController(BaseScene& scene, PopupPaths popupViewPrefabPaths)
    : _scene(&scene), _popupViewPrefabPaths(std::move(popupViewPrefabPaths)) {
    engine::SceneObject& canvasObject = scene.GetPopupCanvas().GetSceneObject();
    _backgroundImage = canvasObject.GetComponent<engine::Image>();
    if (_backgroundImage == nullptr) {
        throw std::logic_error("PopupController: the popup canvas '" + canvasObject.GetName() +
                               "' has no background image");
    }
    _backgroundImage->SetEnabled(false); // idle until the first popup
}

engine::SceneObject& PopupController::CreatePopupObject(const std::string& name) {
    std::string path;
    if (!_popupViewPrefabPaths.TryGetValue(name, path)) {
        throw std::logic_error("PopupController: no popup named \"" + name + "\" in the scene's popup paths");
    }
    // Looked up before the fade starts, so a path without a template throws with the background
    // untouched.
    const engine::ObjectTemplate& objectTemplate = _scene->GetEngine().GetResources().GetTemplate(path);
    // With the background already up, a further popup must not restart the fade from transparent.
    if (!_backgroundShown) {
        FadeIn();
    }
    engine::SceneObject& object =
        _scene->GetContainer().InstantiateTemplate(objectTemplate, &_scene->GetPopupCanvas().GetTransform());
    // Stays inactive until Notify picks it, so a waiting popup is not displayed.
    object.SetActive(false);
    return object;
}

void PopupController::DiscardPopupObject(engine::SceneObject& object, const std::string& name,
                                         const std::string& typeName) {
    // Copied because the object is gone by the time the error message is built.
    const std::string objectName = object.GetName();
    engine::DestroyImmediate(object);
    // Nothing was shown: if this request alone faded the background in, put it straight back.
    if (_backgroundShown && _activePopupView == nullptr && _popupQueue.empty() && _hidingPopups == 0) {
        _scene->GetEngine().GetTweens().KillByTarget(static_cast<const void*>(_backgroundImage));
        _backgroundImage->SetColor(Black(0.0f));
        _backgroundImage->SetEnabled(false);
        _backgroundShown = false;
    }
    throw std::logic_error("PopupController: the template of popup \"" + name + "\" ('" + objectName +
                           "') has no " + typeName);
}

void PopupController::Enqueue(BasePopupView& popup) {
    _popupQueue.push_back(&popup);
    Notify();
}

void PopupController::Notify() {
    if (_activePopupView != nullptr || _popupQueue.empty()) {
        return;
    }
    BasePopupView& popup = *_popupQueue.front();
    // Dequeued and marked active before its hooks run, so a popup requested from inside OnShow is
    // only queued and does not start a second one here.
    _popupQueue.pop_front();
    _activePopupView = &popup;
    popup.GetSceneObject().SetActive(true);
    popup.OnShow();
    popup.OnShowPopupAnimation([] {});
}

void PopupController::HidePopupView(BasePopupView& popupView) {
    if (&popupView == _activePopupView) {
        // Clearing the active pointer first makes a repeated hide of this popup find it neither
        // active nor queued, and return. The counter then keeps the background up during the
        // animation. A popup enqueued meanwhile is shown at once, because none is active.
        _activePopupView = nullptr;
        ++_hidingPopups;
        // An animation might call back twice; only the first call counts.
        auto called = std::make_shared<bool>(false);
        popupView.OnHidePopupAnimation([this, &popupView, called] {
            if (*called) {
                return;
            }
            *called = true;
            --_hidingPopups;
            HideAndDestroy(popupView);
            // Notify comes before the fade check: with one popup waiting, it becomes active and
            // the background stays; with none, the fade-out starts.
            Notify();
            FadeOutIfIdle();
        });
        return;
    }
    const auto waiting = std::find(_popupQueue.begin(), _popupQueue.end(), &popupView);
    if (waiting == _popupQueue.end()) {
        return;
    }
    _popupQueue.erase(waiting);
    HideAndDestroy(popupView);
    FadeOutIfIdle();
}

void PopupController::HideAndDestroy(BasePopupView& popup) {
    engine::SceneObject& object = popup.GetSceneObject();
    object.SetActive(false);
    popup.OnHide();
    popup.OnDispose();
    // Destruction is deferred to the end of the frame, so the object outlives the animation
    // callback that led here.
    engine::Destroy(object);
}

void PopupController::FadeIn() {
    engine::Image* image = _backgroundImage;
    auto& tweens = _scene->GetEngine().GetTweens();
    tweens.KillByTarget(static_cast<const void*>(image)); // a fade-out still running would disable it
    _backgroundShown = true;
    image->SetEnabled(true);
    image->SetColor(Black(0.0f));
    tweens
        .ToColor([image] { return image->GetColor(); }, [image](glm::vec4 c) { image->SetColor(c); },
                 Black(_transparentValue), _showDuration)
        .SetTarget(static_cast<const void*>(image));
}

void PopupController::FadeOutIfIdle() {
    if (!_backgroundShown || _activePopupView != nullptr || !_popupQueue.empty() || _hidingPopups > 0) {
        return;
    }
    engine::Image* image = _backgroundImage;
    auto& tweens = _scene->GetEngine().GetTweens();
    tweens.KillByTarget(static_cast<const void*>(image));
    _backgroundShown = false;
    // Starts from full opacity even if the fade-in was cut short; FadeIn likewise restarts from
    // zero.
    image->SetColor(Black(_transparentValue));
    tweens
        .ToColor([image] { return image->GetColor(); }, [image](glm::vec4 c) { image->SetColor(c); },
                 Black(0.0f), _showDuration)
        .SetTarget(static_cast<const void*>(image))
        .OnComplete([image] { image->SetEnabled(false); });
}

} // namespace core
