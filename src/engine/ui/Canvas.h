#pragma once
// A canvas: the root of a tree of UI elements drawn over the 3D view. Its enabled flag shows or hides
// the whole tree (a view switches its canvas to show and hide); an inactive object hides it too.
// Root canvases draw in sortingOrder (higher on top; equal orders in creation order) and the top
// one gets a press first. A canvas under another canvas is part of the outer one's tree and draws
// in hierarchy order; disabling it hides its subtree.
//
// Canvas units: the root canvas covers the screen, origin bottom-left, y up; one unit is
// GetScaleFactor() pixels, so layouts made for the reference resolution fit any window.

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class CanvasScaleMode {
    ConstantPixelSize,  // scaleFactor pixels per unit
    ScaleWithScreenSize // fits referenceResolution, blending width and height by matchWidthOrHeight
};

class Canvas : public Component {
public:
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{540.0f, 960.0f};
    float matchWidthOrHeight = 0.5f; // 0 follows the width, 1 the height
    float scaleFactor = 1.0f;        // for ConstantPixelSize

    // Pixels per canvas unit for the current screen; 1 for a screen of the reference size.
    [[nodiscard]] float GetScaleFactor() const;
    // The root canvas's own rectangle in canvas units: (0, 0) to screen size / scale factor.
    [[nodiscard]] Rect GetCanvasRect() const;
    // The outermost canvas this one belongs to (itself for a root canvas).
    [[nodiscard]] const Canvas& GetRootCanvas() const;
    [[nodiscard]] bool IsRootCanvas() const { return &GetRootCanvas() == this; }
    // Enabled, active, and every enclosing canvas shown too.
    [[nodiscard]] bool IsShown() const;
    // Creation order among canvases, for stable sorting.
    [[nodiscard]] long GetSerial() const { return _serial; }

    [[nodiscard]] glm::vec2 ScreenToCanvas(glm::vec2 screenPoint) const;
    [[nodiscard]] glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class UiSystem;
    long _serial = 0;
};

} // namespace engine
