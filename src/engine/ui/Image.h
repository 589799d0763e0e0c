#pragma once
// An image: a solid rectangle (no sprite), a drawn shape or a picture, tinted by its colour. Filled
// images show only `fillAmount` of themselves, cut from one side (horizontal, vertical) or swept
// around the centre (radial, from the top, clockwise by default).

#include <utility>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left or Right; Vertical: Bottom or Top; Radial360: where the sweep starts.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
public:
    SpriteRef sprite; // null draws a solid rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left; // set Top for a radial sweep from 12 o'clock
    bool fillClockwise = true;
    bool preserveAspect = false; // shapes and pictures keep a square / their own aspect

    [[nodiscard]] float GetFillAmount() const { return _fillAmount; }
    // Clamped to 0..1; not-a-number counts as 0.
    void SetFillAmount(float amount);

    [[nodiscard]] const SpriteRef& GetSprite() const { return sprite; }
    void SetSprite(SpriteRef newSprite) { sprite = std::move(newSprite); }

    // A filled image hits only where it shows.
    [[nodiscard]] bool HitsLocalPoint(glm::vec2 localPoint, const UiPlacement& placement) const override;
    // Where a radial fill starts, as an angle in radians from +x, counter-clockwise.
    [[nodiscard]] static float RadialStartAngle(FillOrigin origin);

private:
    float _fillAmount = 1.0f;
};

} // namespace engine
