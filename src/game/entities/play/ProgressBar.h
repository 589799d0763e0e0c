#pragma once
// The level's collapse bar: a slider from 0 to 1 and a "%" label. Full collapse starts the
// end-of-level wait.

#include "engine/scene/Component.h"

namespace engine {
class Slider;
class Text;
} // namespace engine

namespace game {

class FallObjectController;

class ProgressBar : public engine::Component {
public:
    engine::Slider* slider = nullptr;
    engine::Text* percentage = nullptr;

    void Inject(engine::Injector& in) override;
    // `value` is the collapse rate / 100. At 1 or more the ball controller's finish wait starts;
    // the bar shows itself and moves to `value` in 0.3 s, the label reading "%" and the whole
    // percentage.
    void UpdateSlider(float value);
    // The label's whole percentage of a collapse fraction: c for the float nearest c / 100.
    [[nodiscard]] static int Percentage(float fraction);

private:
    FallObjectController* _fallObjectController = nullptr;
};

} // namespace game
