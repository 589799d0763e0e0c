/*
 * Keeps a number within a range and mirrors it in the anchors of two rectangles. The setters all
 * end in Set, which clamps, stores, updates the rectangles and then notifies. A finger takes the
 * same path: FollowPointer turns its position into a fraction of the slider's length and hands it
 * to SetNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float value) const {
    // NaN fails both comparisons below and would pass through the clamp.
    if (std::isnan(value)) {
        value = _minValue;
    }
    value = value < _minValue ? _minValue : (value > _maxValue ? _maxValue : value);
    if (_wholeNumbers) {
        value = std::round(value);
        // Rounding may step past a fractional bound.
        if (value > _maxValue) {
            // In a range of 0 to 2.5, the value 2.5 rounds to 3 and comes back to 2.
            value = std::floor(_maxValue);
        }
        if (value < _minValue) {
            value = std::ceil(_minValue);
        }
    }
    return value;
}

void Slider::Set(float value, bool notify) {
    const float clamped = Clamp(value);
    // Compared before the store. The rectangles are updated even when nothing changed, and
    // listeners run last, so they see the new value and anchors.
    const bool changed = clamped != _value;
    _value = clamped;
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Invoke(_value);
    }
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetRange(float minValue, float maxValue) {
    if (std::isnan(minValue)) {
        minValue = 0.0f;
    }
    if (std::isnan(maxValue) || maxValue < minValue) {
        maxValue = minValue;
    }
    // Both bounds must be stored before Set, since Clamp reads them. A value of 8 under a new
    // range of 0 to 5 becomes 5 and fires the event.
    _minValue = minValue;
    _maxValue = maxValue;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    _wholeNumbers = wholeNumbers;
    Set(_value, true);
}

float Slider::GetNormalizedValue() const {
    const float span = _maxValue - _minValue;
    return span > 0.0f ? (_value - _minValue) / span : 0.0f;
}

void Slider::SetNormalizedValue(float normalized) {
    if (std::isnan(normalized)) {
        normalized = 0.0f;
    }
    SetValue(_minValue + (_maxValue - _minValue) * normalized);
}

void Slider::UpdateVisuals() {
    const float n = GetNormalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (fillRect != nullptr) {
        fillRect->anchorMin = {0.0f, 0.0f};
        fillRect->anchorMax = {1.0f, 1.0f};
        // A reversed fill grows from the far end: n = 0.3 spans 0.7 to 1 on the axis.
        if (reversed) {
            fillRect->anchorMin[axis] = 1.0f - n;
        } else {
            fillRect->anchorMax[axis] = n;
        }
    }
    if (handleRect != nullptr) {
        handleRect->anchorMin = {0.0f, 0.0f};
        handleRect->anchorMax = {1.0f, 1.0f};
        // Equal anchors pin the handle to one point along the axis, while it still stretches
        // across the other.
        const float at = reversed ? 1.0f - n : n;
        handleRect->anchorMin[axis] = at;
        handleRect->anchorMax[axis] = at;
    }
}

void Slider::Awake() {
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEvent& event) {
    FollowPointer(event);
}
void Slider::OnPointerDrag(const PointerEvent& event) {
    FollowPointer(event);
}

void Slider::FollowPointer(const PointerEvent& event) {
    UiPlacement placement;
    const Canvas* root = ui::FindRootCanvas(GetSceneObject());
    if (root == nullptr || !ui::ComputePlacement(GetSceneObject(), placement)) {
        return;
    }
    const glm::vec2 local = placement.ToLocal(root->ScreenToCanvas(event.screenPosition));
    // NaN would slip through the clamp of t and throw the value back to the minimum.
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) {
        return;
    }
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    const float span = placement.rect.Size()[axis];
    if (span <= 0.0f) {
        return;
    }
    // The local origin is the pivot, so the near edge is subtracted first. With a width of 200 and
    // a centred pivot, x = 50 gives (50 + 100) / 200 = 0.75, or 0.25 when reversed.
    float t = (local[axis] - placement.rect.min[axis]) / span;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    SetNormalizedValue(reversed ? 1.0f - t : t);
}

} // namespace engine
