/*
 * Decides which points of an image count as hit, following the part its fill shows. The rectangle
 * is tested first; a partly filled image then maps the point to 0..1 across the rectangle and
 * compares it with the fill amount, along one axis or as a swept angle.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <numbers>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) {
        amount = 0.0f;
    }
    _fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
}

bool Image::HitsLocalPoint(glm::vec2 localPoint, const UiPlacement& placement) const {
    const Rect& r = placement.rect;
    if (!r.Contains(localPoint)) {
        return false;
    }
    if (type != ImageType::Filled || _fillAmount >= 1.0f) {
        return true;
    }
    if (_fillAmount <= 0.0f) {
        return false;
    }
    // The lower bound on the size avoids dividing by zero for a flat rectangle.
    const glm::vec2 t = (localPoint - r.min) / glm::max(r.Size(), glm::vec2(1e-6f));
    switch (fillMethod) {
    case FillMethod::Horizontal:
        return fillOrigin == FillOrigin::Right ? t.x >= 1.0f - _fillAmount : t.x <= _fillAmount;
    case FillMethod::Vertical:
        return fillOrigin == FillOrigin::Top ? t.y >= 1.0f - _fillAmount : t.y <= _fillAmount;
    case FillMethod::Radial360: {
        const float start = RadialStartAngle(fillOrigin);
        const glm::vec2 d = t - glm::vec2(0.5f);
        float angle = std::atan2(d.y, d.x);
        float swept = fillClockwise ? start - angle : angle - start;
        const float turn = 2.0f * std::numbers::pi_v<float>;
        // The difference can be negative or exceed a turn; this wraps it into one turn. Clockwise
        // from the top, a point straight left has start 90 and angle 180 degrees, so -90 becomes
        // 270 and it hits from a fill of 0.75.
        swept = std::fmod(std::fmod(swept, turn) + turn, turn);
        return swept <= _fillAmount * turn;
    }
    }
    return true;
}

float Image::RadialStartAngle(FillOrigin origin) {
    const float half = std::numbers::pi_v<float> * 0.5f;
    switch (origin) {
    case FillOrigin::Right:
        return 0.0f;
    case FillOrigin::Top:
        return half;
    case FillOrigin::Left:
        return 2.0f * half;
    case FillOrigin::Bottom:
        return -half;
    }
    return half;
}

} // namespace engine
