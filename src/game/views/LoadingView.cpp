/*
 * Fills the loading image from empty to full over a fixed time and then asks the mediator to load
 * the game scene. Inject must run before Init, which hands the mediator to the tween.
 */
#include "game/views/LoadingView.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/project/IntroSceneMediator.h"

namespace game {

void LoadingView::Inject(engine::Injector& in) {
    BaseView::Inject(in);
    _mediator = &in.Resolve<IntroSceneMediator>();
}

void LoadingView::Init() {
    if (_loadingImage == nullptr) {
        throw std::logic_error("LoadingView on '" + GetSceneObject().GetName() +
                               "': no loading image was set");
    }
    engine::Image* image = _loadingImage;
    IntroSceneMediator* mediator = _mediator;
    // The fill follows the clock, not real loading progress; the load is requested only on
    // completion.
    GetEngine()
        .GetTweens()
        .VirtualFloat(0.0f, 1.0f, FILL_DURATION, [image](float value) { image->SetFillAmount(value); })
        .SetTarget(static_cast<const void*>(static_cast<core::BaseView*>(this)))
        .OnComplete([mediator] { mediator->LoadGameScene(); });
}

} // namespace game
