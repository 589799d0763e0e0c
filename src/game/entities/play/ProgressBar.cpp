/*
 * Shows the level's progress on a slider with a percentage label. UpdateSlider first ends the
 * level if the value is full, then tweens the bar to the value, with the label rewritten from the
 * same moving number so that the two stay in step.
 */
#include "game/entities/play/ProgressBar.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/entities/ball/FallObjectController.h"

namespace game {

namespace {

constexpr float SLIDE_TIME = 0.3f;

} // namespace

void ProgressBar::Inject(engine::Injector& in) {
    _fallObjectController = in.TryResolve<FallObjectController>();
}

int ProgressBar::Percentage(float fraction) {
    // A whole collapse c arrives as the float nearest c / 100, often a hair below it (0.53 is
    // 0.52999997); the label shows c, the number the popup shows, not c - 1.
    constexpr double HAIR = 1.0e-3;
    const double percent = static_cast<double>(fraction) * 100.0;
    // Negative values and NaN both fail this test and show 0.
    if (!(percent > -HAIR)) {
        return 0;
    }
    // The cap keeps the cast within int's range; 0.539 still shows 53, as the hair is far below
    // one percent.
    return static_cast<int>(std::min(percent + HAIR, 1.0e9));
}

void ProgressBar::UpdateSlider(float value) {
    // Checked before the slider, so a full level ends even without a bar to draw.
    if (value >= 1.0f && _fallObjectController != nullptr) {
        _fallObjectController->TriggerFinish();
    }
    if (slider == nullptr) {
        return;
    }
    slider->GetSceneObject().SetActive(true);
    // The callbacks capture copies of these pointers, so the slider and label must outlive the
    // running tween.
    engine::Slider* bar = slider;
    engine::Text* label = percentage;
    GetEngine()
        .GetTweens()
        .ToFloat([bar] { return bar->GetValue(); },
                 [bar, label](float x) {
                     bar->SetValue(x);
                     if (label != nullptr) {
                         label->SetText("%" + std::to_string(Percentage(x)));
                     }
                 },
                 value, SLIDE_TIME)
        .SetEase(engine::Ease::Linear)
        .SetTarget(this);
}

} // namespace game
