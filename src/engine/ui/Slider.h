#pragma once
// A slider: a value within [min, max], shown by stretching the fill rectangle and placing the
// handle. Interactable sliders follow a dragging finger. Values always stay in range.

#include "engine/ui/Selectable.h"
#include "engine/util/Event.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    RectTransform* fillRect = nullptr;   // its anchors are set from the value
    RectTransform* handleRect = nullptr; // placed at the value
    SliderDirection direction = SliderDirection::LeftToRight;
    Event<float> onValueChanged; // after a change of the value, with the new value

    [[nodiscard]] float GetValue() const { return _value; }
    // Clamped to the range (and rounded when wholeNumbers); fires onValueChanged if it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    [[nodiscard]] float GetMinValue() const { return _minValue; }
    [[nodiscard]] float GetMaxValue() const { return _maxValue; }
    // A max below min is raised to min; the value is clamped again.
    void SetRange(float minValue, float maxValue);
    [[nodiscard]] bool GetWholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool wholeNumbers);
    // 0 at min, 1 at max (0 when the range is empty).
    [[nodiscard]] float GetNormalizedValue() const;
    void SetNormalizedValue(float normalized);

    // Brings the fill and handle rectangles in line with the value.
    void UpdateVisuals();

protected:
    void Awake() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;

private:
    [[nodiscard]] float Clamp(float value) const;
    void Set(float value, bool notify);
    void FollowPointer(const PointerEvent& event);

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
};

} // namespace engine
