#pragma once

#include "core/BaseView.h"

namespace engine {
class Image;
}

namespace game {

class IntroSceneMediator;

// The intro's loading bar: Init fills the image from 0 to 1 in 2 seconds, then asks the mediator
// to load the game. The fill tween targets the view, so disposing the view stops it.
class LoadingView : public core::BaseView {
public:
    static constexpr float FILL_DURATION = 2.0f;

    void Inject(engine::Injector& in) override;
    void Init();

    // Scene data: the image drawn with a fill amount.
    void SetLoadingImage(engine::Image& image) { _loadingImage = &image; }
    [[nodiscard]] engine::Image* GetLoadingImage() const { return _loadingImage; }

private:
    engine::Image* _loadingImage = nullptr;
    IntroSceneMediator* _mediator = nullptr;
};

} // namespace game
