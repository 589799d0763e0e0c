/*
 * Lays out UI elements from anchors, pivot, size and transform, and answers size, bounds and hit
 * queries from the result. ComputePlacement finds the outermost canvas above an object, starts
 * from that canvas's rectangle and applies PlaceChild once per level down to the object. Each
 * placement holds a rectangle in the element's own frame, with the pivot at the origin, and a
 * matrix from that frame to canvas units. Nothing is cached here, so each query walks the
 * hierarchy again and reflects the current values.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Scales first, then rotates, then translates, so scale acts along the element's own axes.
glm::mat3 Affine(glm::vec2 translation, float radians, glm::vec2 scale) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Columns: x axis, y axis, translation (glm is column major).
    return glm::mat3(glm::vec3(c * scale.x, s * scale.x, 0.0f), glm::vec3(-s * scale.y, c * scale.y, 0.0f),
                     glm::vec3(translation, 1.0f));
}

// The turn about z of a rotation, in radians (UI elements only turn in the screen plane).
float AngleAboutZ(const glm::quat& rotation) {
    // Follows where the x axis lands and measures its direction in the plane.
    const glm::vec3 x = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

} // namespace

glm::vec2 UiPlacement::ToCanvas(glm::vec2 local) const {
    return glm::vec2(toCanvas * glm::vec3(local, 1.0f));
}

glm::vec2 UiPlacement::ToLocal(glm::vec2 canvasPoint) const {
    // The determinant is the product of the scales along the chain, so it nears zero when one of
    // them does.
    const float det = glm::determinant(toCanvas);
    if (std::abs(det) < 1e-12f) {
        // A zero scale collapses the element; nothing maps back into it.
        return glm::vec2(std::numeric_limits<float>::infinity());
    }
    return glm::vec2(glm::inverse(toCanvas) * glm::vec3(canvasPoint, 1.0f));
}

// Corners run from bottom-left to top-left, top-right and bottom-right in the element's own frame.
std::array<glm::vec2, 4> UiPlacement::CanvasCorners() const {
    return {ToCanvas(rect.min), ToCanvas({rect.min.x, rect.max.y}), ToCanvas(rect.max),
            ToCanvas({rect.max.x, rect.min.y})};
}

glm::vec2 RectTransform::GetAnchoredPosition() const {
    return glm::vec2(GetTransform().GetLocalPosition());
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    const glm::vec3 local = GetTransform().GetLocalPosition();
    // Keeps z, which the 2D layout does not use.
    GetTransform().SetLocalPosition({position.x, position.y, local.z});
}

void RectTransform::SetPinned(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchor;
    anchorMax = anchor;
    sizeDelta = size;
    SetAnchoredPosition(position);
}

void RectTransform::SetStretched(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    // Position and size that put the corners at the given offsets for the current pivot.
    sizeDelta = offsetMax - offsetMin;
    // Offsets (10, 20) and (-10, -20) with a centred pivot give size delta (-20, -40) and position
    // (0, 0); GetOffsetMin then returns (10, 20) again. Changing the pivot afterwards shifts the
    // offsets, so set it first.
    SetAnchoredPosition(offsetMin + sizeDelta * pivot);
}

glm::vec2 RectTransform::GetOffsetMin() const {
    return GetAnchoredPosition() - sizeDelta * pivot;
}

glm::vec2 RectTransform::GetOffsetMax() const {
    return GetAnchoredPosition() + sizeDelta * (glm::vec2(1.0f) - pivot);
}

glm::vec2 RectTransform::GetSize() const {
    UiPlacement placement;
    if (!ui::ComputePlacement(GetSceneObject(), placement)) {
        // Outside a canvas there is no parent size to stretch against, leaving only the fixed
        // part.
        return sizeDelta;
    }
    return placement.rect.Size();
}

Rect RectTransform::GetCanvasRect() const {
    UiPlacement placement;
    if (!ui::ComputePlacement(GetSceneObject(), placement)) {
        return {};
    }
    const auto corners = placement.CanvasCorners();
    // Starts from a real corner, not from zero, so the bounds do not stretch to the canvas origin.
    // For a turned element this box is larger than the element itself.
    Rect bounds{corners[0], corners[0]};
    for (const auto& c : corners) {
        bounds.min = glm::min(bounds.min, c);
        bounds.max = glm::max(bounds.max, c);
    }
    return bounds;
}

Rect RectTransform::GetScreenRect() const {
    const Canvas* root = ui::FindRootCanvas(GetSceneObject());
    const float scale = root != nullptr ? root->GetScaleFactor() : 1.0f;
    const Rect r = GetCanvasRect();
    return {r.min * scale, r.max * scale};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    UiPlacement placement;
    const Canvas* root = ui::FindRootCanvas(GetSceneObject());
    if (root == nullptr || !ui::ComputePlacement(GetSceneObject(), placement)) {
        return false;
    }
    // Tests in the element's own frame, so a turned element is hit by its true shape and not its
    // bounds. A collapsed one yields infinity, which no finite rectangle contains.
    return placement.rect.Contains(placement.ToLocal(root->ScreenToCanvas(screenPoint)));
}

namespace ui {

// The object itself counts, so a canvas with none above it is its own root.
Canvas* FindRootCanvas(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
        if (auto* canvas = t->GetSceneObject().GetComponent<Canvas>()) {
            root = canvas;
        }
    }
    return root;
}

UiPlacement PlaceRootCanvas(const Canvas& canvas) {
    UiPlacement placement;
    placement.rect = canvas.GetCanvasRect();
    return placement;
}

UiPlacement PlaceChild(const SceneObject& object, const UiPlacement& parent) {
    // These defaults make an object without a RectTransform fill its parent.
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{1.0f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{0.0f};
    if (const auto* rt = object.GetComponent<RectTransform>()) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        sizeDelta = rt->sizeDelta;
    }
    const Transform& transform = object.GetTransform();
    const glm::vec2 position(transform.GetLocalPosition());
    const Rect& p = parent.rect;
    const glm::vec2 aMin = p.min + anchorMin * p.Size();
    const glm::vec2 aMax = p.min + anchorMax * p.Size();
    const glm::vec2 size = (aMax - aMin) + sizeDelta;
    // In a parent 100 wide, anchors 0 and 1, size delta -20, pivot 0.5 and position 0 give size 80
    // and pivot point 50. The local rectangle runs from -40 to 40, which lands on 10 to 90 in the
    // parent.
    const glm::vec2 pivotPoint = aMin + (aMax - aMin) * pivot + position;

    UiPlacement placement;
    placement.rect = {-size * pivot, size * (glm::vec2(1.0f) - pivot)};
    // The local origin is the pivot, so rotation and scale act around it. Multiplying by the
    // parent's matrix on the left carries its turn and scale down to the children.
    placement.toCanvas = parent.toCanvas * Affine(pivotPoint, AngleAboutZ(transform.GetLocalRotation()),
                                                  glm::vec2(transform.GetLocalScale()));
    return placement;
}

bool ComputePlacement(const SceneObject& object, UiPlacement& out) {
    // Walk up to the root canvas, then lay out back down.
    std::vector<const SceneObject*> chain;
    const SceneObject* rootObject = nullptr;
    const Canvas* rootCanvas = nullptr;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
        chain.push_back(&t->GetSceneObject());
        if (const auto* canvas = t->GetSceneObject().GetComponent<Canvas>()) {
            rootCanvas = canvas;
            rootObject = &t->GetSceneObject();
        }
    }
    if (rootCanvas == nullptr) {
        return false;
    }
    // The chain runs from the object up to the top of the scene; ancestors above the root canvas
    // take no part in the layout.
    while (!chain.empty() && chain.back() != rootObject) {
        chain.pop_back();
    }
    // If the object is the root canvas, the chain is now empty and the result is the canvas
    // rectangle.
    chain.pop_back(); // the root canvas itself
    UiPlacement placement = PlaceRootCanvas(*rootCanvas);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        placement = PlaceChild(**it, placement);
    }
    // Written only on success; on failure the caller's placement stays as it was.
    out = placement;
    return true;
}

} // namespace ui

} // namespace engine
