/*
 * Converts between screen pixels and canvas units, and settles which canvas of a nested tree sets
 * the scale and whether a canvas shows. The scale is read from the outermost canvas, so a nested
 * canvas's own scale settings have no effect. The canvas rectangle and both point conversions use
 * that one factor and therefore agree. Awake registers the canvas with the UI system and OnDestroy
 * removes it; without such a system both do nothing.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Screen.h"

namespace engine {

namespace {

glm::vec2 ScreenSizeOf(const Engine& engine) {
    if (const auto* screen = engine.GetSystem<Screen>()) {
        return screen->GetSize();
    }
    return {static_cast<float>(Screen::DEFAULT_WIDTH), static_cast<float>(Screen::DEFAULT_HEIGHT)};
}

} // namespace

float Canvas::GetScaleFactor() const {
    const Canvas& root = GetRootCanvas();
    if (root.scaleMode == CanvasScaleMode::ConstantPixelSize) {
        // Other code divides by this factor, so zero or a negative value counts as 1.
        return root.scaleFactor > 0.0f ? root.scaleFactor : 1.0f;
    }
    const glm::vec2 screen = ScreenSizeOf(GetEngine());
    if (root.referenceResolution.x <= 0.0f || root.referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    // Blend in log space so that halving one side and doubling the other cancels out.
    const float logWidth = std::log2(screen.x / root.referenceResolution.x);
    const float logHeight = std::log2(screen.y / root.referenceResolution.y);
    const float match = std::clamp(root.matchWidthOrHeight, 0.0f, 1.0f);
    // With a 540x960 reference, a 1080x960 screen gives logs 1 and 0; match 0.5 blends them to
    // 0.5, a factor of about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::GetCanvasRect() const {
    return {{0.0f, 0.0f}, ScreenSizeOf(GetEngine()) / GetScaleFactor()};
}

const Canvas& Canvas::GetRootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = GetTransform().GetParent(); t != nullptr; t = t->GetParent()) {
        if (const auto* outer = t->GetSceneObject().GetComponent<Canvas>()) {
            // Overwritten on the way up, so the outermost canvas wins, enabled or not.
            root = outer;
        }
    }
    return *root;
}

bool Canvas::IsShown() const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    for (const Transform* t = GetTransform().GetParent(); t != nullptr; t = t->GetParent()) {
        if (const auto* outer = t->GetSceneObject().GetComponent<Canvas>();
            outer && !outer->IsActiveAndEnabled()) {
            return false;
        }
    }
    return true;
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPoint) const {
    return screenPoint / GetScaleFactor();
}
glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) const {
    return canvasPoint * GetScaleFactor();
}

void Canvas::Awake() {
    if (auto* ui = GetEngine().GetSystem<UiSystem>()) {
        ui->AddCanvas(*this);
    }
}

void Canvas::OnDestroy() {
    if (auto* ui = GetEngine().GetSystem<UiSystem>()) {
        ui->RemoveCanvas(*this);
    }
}

} // namespace engine
