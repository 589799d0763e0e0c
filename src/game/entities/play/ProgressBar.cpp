#include "game/entities/play/ProgressBar.h"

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

void ProgressBar::UpdateSlider(float value) {
    if (value >= 1.0f && _fallObjectController != nullptr) {
        _fallObjectController->TriggerFinish();
    }
    if (slider == nullptr) {
        return;
    }
    slider->GetSceneObject().SetActive(true);
    engine::Slider* bar = slider;
    engine::Text* label = percentage;
    GetEngine()
        .GetTweens()
        .ToFloat([bar] { return bar->GetValue(); },
                 [bar, label](float x) {
                     bar->SetValue(x);
                     if (label != nullptr) {
                         label->SetText("%" + std::to_string(static_cast<int>(x * 100.0f)));
                     }
                 },
                 value, SLIDE_TIME)
        .SetEase(engine::Ease::Linear)
        .SetTarget(this);
}

} // namespace game
