#pragma once
// The claim offer of a completed skin: the skin's picture, a claim button that asks for a
// rewarded video, and a no-thanks button that shows only once a five-second countdown has run
// (claiming is possible at once). A finished video claims the skin (EarnFallObjectSkinSignal) and
// closes the offer; a skipped or failed one leaves it open as it was. No-thanks lets the skin go
// (LoseFallObjectSkinSignal); its ball stays owned either way.

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"
#include "game/managers/RewardedAdResult.h"
#include "game/views/popups/RewardedOffer.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class EarnSkinPopup : public engine::Component {
public:
    static constexpr float COUNTDOWN_TIME = 5.0f; // seconds before no-thanks shows

    // Scene data, set by the builder; the popup is hidden until shown.
    engine::Image* skinImage = nullptr;
    engine::Text* skinName = nullptr;  // the ball's name under its picture
    engine::SceneObject* bg = nullptr; // the backdrop behind the offer
    engine::Button* noThanksButton = nullptr;
    engine::Button* button = nullptr; // claim
    engine::Image* timer = nullptr;   // its fill draws the countdown

    // The ad manager, the scene's signal bus, the preferences (level index for the events) and
    // the analytics service.
    void Inject(engine::Injector& in) override;

    // Opens the offer with the skin's picture (tinted by `tint`) and its ball's name, and starts
    // the countdown.
    void Show(engine::SpriteRef sprite, glm::vec4 tint = glm::vec4(1.0f), const std::string& name = {});
    [[nodiscard]] bool IsAdLoaded() const;

    void OnClickButton();
    void OnRewardedAction(RewardedAdResult result);
    void OnRewardedWatched();
    void OnClickNoThanksButtonButton();

protected:
    // The first frame: hooks the two buttons.
    void Start() override;
    void OnDestroy() override;

private:
    [[nodiscard]] int LevelIndex() const;
    void Hide();

    RewardedOffer _offer;
};

} // namespace game
