/*
 * Turns the screen's safe area into anchors given as fractions of the screen and keeps the inputs
 * of the last fit, so a repeated call returns early until the screen size or safe area differs.
 */
#include "engine/ui/SafeArea.h"

#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"

namespace engine {

bool SafeArea::Refresh() {
    glm::vec2 screenSize{static_cast<float>(Screen::DEFAULT_WIDTH),
                         static_cast<float>(Screen::DEFAULT_HEIGHT)};
    Rect safe{{0.0f, 0.0f}, screenSize};
    // Without a Screen system the default size stands and the safe area covers it, which gives
    // anchors 0 to 1.
    if (const auto* screen = GetEngine().GetSystem<Screen>()) {
        screenSize = screen->GetSize();
        safe = screen->GetSafeArea();
    }
    if (_fitted && safe == _lastSafeArea && screenSize == _lastScreen) {
        return false;
    }
    auto* rt = GetComponent<RectTransform>();
    if (rt == nullptr) {
        rt = &GetSceneObject().AddComponent<RectTransform>();
    }
    // On a screen 2000 high, a safe area from y = 100 to y = 1900 gives anchors 0.05 and 0.95.
    glm::vec2 anchorMin = safe.min / screenSize;
    glm::vec2 anchorMax = safe.max / screenSize;
    if (!conformX) {
        anchorMin.x = 0.0f;
        anchorMax.x = 1.0f;
    }
    if (!conformY) {
        anchorMin.y = 0.0f;
        anchorMax.y = 1.0f;
    }
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = {0.0f, 0.0f};
    rt->SetAnchoredPosition({0.0f, 0.0f});
    _lastSafeArea = safe;
    _lastScreen = screenSize;
    _fitted = true;
    return true;
}

} // namespace engine
