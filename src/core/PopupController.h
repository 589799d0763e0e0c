#pragma once
// The popup queue of one scene. Popups are created from the object templates named in the
// scene's popup-path table, under the popup canvas and through the scene's container (so they
// are injected), initialised and filled at once, then shown one at a time over a background that
// fades to half black. The controller owns the popups it created until it destroys them: hide a
// popup only through Hide / HidePopupView, never by destroying its object.
//
// Hiding the popup on screen plays its hide animation, destroys it, then shows the next one in
// the queue; the background fades out only when nothing is on screen, waiting or animating out.
// A popup hidden while it waits in the queue is destroyed at once and never shown.

#include <deque>
#include <functional>
#include <string>
#include <type_traits>

#include "core/BasePopupView.h"
#include "engine/scene/SceneObject.h"
#include "engine/util/TypeName.h"
#include "utils/SerializableDictionary.h"

namespace engine {
class Image;
}

namespace core {

class BaseScene;

class PopupController {
public:
    using PopupPaths = utils::SerializableDictionary<std::string, std::string>;

    static constexpr float TRANSPARENT_VALUE = 0.5f; // background opacity while a popup is open
    static constexpr float SHOW_DURATION = 0.25f;    // background fade, seconds

    // The popup canvas's object must carry the background image (throws std::logic_error).
    PopupController(BaseScene& scene, PopupPaths popupViewPrefabPaths);
    PopupController(const PopupController&) = delete;
    PopupController& operator=(const PopupController&) = delete;

    // Creates the popup named `name`, calls its OnInit, then `afterInit` (fill it with data here),
    // queues it and shows it if nothing else is on screen. Throws std::logic_error when the name
    // is not in the table or the template has no T, std::runtime_error when no template is
    // registered at the path.
    template <class T> T& ShowPopupView(const std::string& name, std::function<void(T&)> afterInit = {}) {
        static_assert(std::is_base_of_v<BasePopupView, T>, "popups derive from core::BasePopupView");
        engine::SceneObject& object = CreatePopupObject(name);
        T* popup = object.GetComponent<T>();
        if (popup == nullptr) {
            DiscardPopupObject(object, name, engine::TypeName<T>());
        }
        popup->OnInit();
        if (afterInit) {
            afterInit(*popup);
        }
        Enqueue(*popup);
        return *popup;
    }
    BasePopupView& ShowPopupView(const std::string& name,
                                 std::function<void(BasePopupView&)> afterInit = {}) {
        return ShowPopupView<BasePopupView>(name, std::move(afterInit));
    }

    // The popup on screen: animated out, destroyed, then the next one shown. A waiting popup:
    // taken out of the queue and destroyed at once. Popups this controller does not hold (or that
    // are already on their way out) are left alone.
    void HidePopupView(BasePopupView& popupView);

    [[nodiscard]] bool HasPopupViewInQueue() const { return !_popupQueue.empty(); }
    [[nodiscard]] BasePopupView* GetActivePopupView() const { return _activePopupView; }
    [[nodiscard]] engine::Image& GetBackgroundImage() const { return *_backgroundImage; }

private:
    engine::SceneObject& CreatePopupObject(const std::string& name);
    [[noreturn]] void DiscardPopupObject(engine::SceneObject& object, const std::string& name,
                                         const std::string& typeName);
    void Enqueue(BasePopupView& popup);
    void Notify();
    void HideAndDestroy(BasePopupView& popup);
    void FadeIn();
    void FadeOutIfIdle();

    BaseScene* _scene;
    PopupPaths _popupViewPrefabPaths;
    engine::Image* _backgroundImage = nullptr;
    float _transparentValue = TRANSPARENT_VALUE;
    float _showDuration = SHOW_DURATION;
    std::deque<BasePopupView*> _popupQueue;
    BasePopupView* _activePopupView = nullptr;
    int _hidingPopups = 0;         // popups playing their hide animation
    bool _backgroundShown = false; // faded in (or fading in) and not yet fading out
};

} // namespace core
