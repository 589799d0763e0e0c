#pragma once
// A popup for a failed level: the coins it paid, the collapse counted up and its bar, and a
// play-again button that stops every tween and loads the game scene anew. The level flow ends a
// failed level with the end-of-level popup's keep-trying form or a reload instead; this one is
// kept for flows that want a plain retry screen.

#include <cstdint>

#include "core/BasePopupView.h"

namespace engine {
class Slider;
class Text;
} // namespace engine

namespace game {

class ISceneManager;

class LevelFailedPopupView : public core::BasePopupView {
public:
    static constexpr const char* NAME = "LevelFailedPopupView";
    static constexpr float COUNT_TIME = 1.0f;
    static constexpr float SLIDER_TIME = 1.0f;

    // Scene data.
    engine::Slider* collapseSlider = nullptr;
    void SetCoinsText(engine::Text& text) { _coinsText = &text; }
    void SetCollapseRateText(engine::Text& text) { _collapseRateText = &text; }
    [[nodiscard]] engine::Text* GetCoinsText() const { return _coinsText; }
    [[nodiscard]] engine::Text* GetCollapseRateText() const { return _collapseRateText; }

    // The scene as every view, and the scene manager.
    void Inject(engine::Injector& in) override;

    // "+coins", the collapse counted from 0 to `collapseRate` and the bar moved to it.
    void InitWithData(std::int32_t collectedCoins, std::int32_t collapseRate);
    void OnPlayAgainButtonClicked();

private:
    engine::Text* _coinsText = nullptr;
    engine::Text* _collapseRateText = nullptr;
    ISceneManager* _sceneManager = nullptr;
};

} // namespace game
