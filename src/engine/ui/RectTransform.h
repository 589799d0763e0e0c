#pragma once
// Placement of a UI element inside its parent's rectangle. The anchors are fractions of the parent
// rectangle (min = max pins a point, min < max stretches); the pivot is the point of the element,
// as a fraction of its size, that sits at the anchors plus the anchored position. The anchored
// position IS the object's local position (x, y), so move and punch tweens of the Transform move
// and scale UI elements too; the local scale and the rotation about z apply around the pivot.
//
// An object under a canvas without a RectTransform fills its parent (anchors 0 to 1).

#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class SceneObject;

// Where an element is: `rect` in its own frame (the pivot at the origin), `toCanvas` from that
// frame to the root canvas's units.
struct UiPlacement {
    glm::mat3 toCanvas{1.0f};
    Rect rect{};
    [[nodiscard]] glm::vec2 ToCanvas(glm::vec2 local) const;
    [[nodiscard]] glm::vec2 ToLocal(glm::vec2 canvasPoint) const;
    // Bottom-left, top-left, top-right, bottom-right, in canvas units.
    [[nodiscard]] std::array<glm::vec2, 4> CanvasCorners() const;
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f}; // the size beyond the anchors' span (the size itself when pinned)

    [[nodiscard]] glm::vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);

    // Shorthands: pinned at one anchor with a size, or stretched with edge offsets.
    void SetPinned(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    void SetStretched(glm::vec2 offsetMin = {0.0f, 0.0f}, glm::vec2 offsetMax = {0.0f, 0.0f});
    // Distances of the lower-left / upper-right corners from their anchors (as in the editor).
    [[nodiscard]] glm::vec2 GetOffsetMin() const;
    [[nodiscard]] glm::vec2 GetOffsetMax() const;

    // The element's size once laid out in its parent.
    [[nodiscard]] glm::vec2 GetSize() const;
    // Axis-aligned bounds in root-canvas units, and in screen pixels (origin bottom-left).
    [[nodiscard]] Rect GetCanvasRect() const;
    [[nodiscard]] Rect GetScreenRect() const;
    [[nodiscard]] bool ContainsScreenPoint(glm::vec2 screenPoint) const;
};

namespace ui {

// The placement of `object` in its root canvas, or false when no canvas encloses it.
[[nodiscard]] bool ComputePlacement(const SceneObject& object, UiPlacement& out);
// The placement of `object` given its parent's (the walk down a canvas uses this).
[[nodiscard]] UiPlacement PlaceChild(const SceneObject& object, const UiPlacement& parent);
// The placement of a root canvas's own object.
[[nodiscard]] UiPlacement PlaceRootCanvas(const Canvas& canvas);
// The root canvas enclosing `object` (itself included), or null.
[[nodiscard]] Canvas* FindRootCanvas(const SceneObject& object);

} // namespace ui

} // namespace engine
