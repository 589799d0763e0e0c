#pragma once
// The end-of-level popup, in one of two forms. The success form (a won level) counts the collapse
// up, fills the skin bar of the ball being collected from the level's start progress to the new
// one (no bar once every skin is collected) and shows the coins; the keep-trying form (a failed
// level) shows the collapse and the coins without the skin bar. Both offer the coin
// multiplier when a rewarded video is ready, and the plain next-level button when none is. Every
// way out fires NextLevelButtonPressedSignal with the coins to credit.
//
// A skin bar that reaches 0.99 completes the skin (CompleteSkinPiecesSignal); its claim offer
// (the earn-skin popup) opens when a video is ready, otherwise the skin is let go at once
// (LoseFallObjectSkinSignal).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "core/BasePopupView.h"
#include "engine/ui/Sprite.h"

namespace engine {
class DebugLog;
class Image;
class SceneObject;
class SignalBus;
class Slider;
class Text;
} // namespace engine

namespace game {

class EarnSkinPopup;
class MultiplierCoinController;
struct Setting;
class SoundController;

class LevelFinishedPopupView : public core::BasePopupView {
public:
    static constexpr const char* NAME = "LevelFinishedPopupView";
    static constexpr const char* COINS_FORMAT = "+{0}";
    static constexpr const char* PERCENT_FORMAT = "%{0}";
    static constexpr float COUNT_TIME = 1.0f;     // seconds of each count-up
    static constexpr float SLIDER_TIME = 1.0f;    // seconds of each bar's move
    static constexpr float SKIN_COMPLETE = 0.99f; // a skin bar at least this full completes the skin

    // Scene data, set by the popup's template.
    engine::Slider* collapseSlider = nullptr;
    engine::Slider* skinSlider = nullptr;
    engine::Image* skinSliderFrame = nullptr;
    engine::Image* skinSliderFiller = nullptr;
    // One frame and one fill picture per skin, by skin index; the fill's tint goes with it.
    std::vector<engine::SpriteRef> skinSliderFrames;
    std::vector<engine::SpriteRef> skinSliderFillers;
    std::vector<glm::vec4> skinSliderFillerColours;
    // The name of each skin's ball, by skin index, and the label that shows it.
    std::vector<std::string> skinNames;
    engine::Text* skinNameText = nullptr;
    EarnSkinPopup* earnSkinPopup = nullptr;
    MultiplierCoinController* multiplierCoinController = nullptr;
    engine::SceneObject* nextLevelButton = nullptr;
    std::int32_t earnedCoin = 0;
    engine::SceneObject* successfulHeader = nullptr;
    engine::SceneObject* keepTryingHeader = nullptr;

    void SetCoinsText(engine::Text& text) { _coinsText = &text; }
    void SetCollapseRateText(engine::Text& text) { _collapseRateText = &text; }
    void SetSkinProgressText(engine::Text& text) { _skinProgressText = &text; }
    [[nodiscard]] engine::Text* GetCoinsText() const { return _coinsText; }
    [[nodiscard]] engine::Text* GetCollapseRateText() const { return _collapseRateText; }
    [[nodiscard]] engine::Text* GetSkinProgressText() const { return _skinProgressText; }

    // The scene as every view, the scene's signal bus, the tuning, the scene's SoundController and
    // the debug log when bound.
    void Inject(engine::Injector& in) override;

    // The success form: the level's coins, its collapse percentage (0 to 100), the skin progress
    // of the ball being collected before and after the level (0 to 1) and that skin's index.
    void InitWithData(std::int32_t collectedCoins, std::int32_t collapseRate, float skinProgressStart,
                      float skinProgress, std::int32_t ballNextSkin);
    // The keep-trying form.
    void InitWithData(std::int32_t collectedCoins, std::int32_t collapseRate);
    // The success form without the skin bar: a won level once every skin is collected.
    void InitWonWithoutSkin(std::int32_t collectedCoins, std::int32_t collapseRate);
    // Moves the collapse bar to `value` (a fraction) over SLIDER_TIME.
    void UpdateCollapseSlider(float value);
    void OnNextLevelButtonClicked();

    // Which form the popup was filled with.
    [[nodiscard]] bool IsSuccessForm() const { return _isSuccessForm; }
    // The player has left the popup (by any of its ways out).
    [[nodiscard]] bool HasLeft() const;

private:
    // Both forms without the skin bar: the won one (`success`) and the keep-trying one.
    void InitWithoutSkinBar(bool success, std::int32_t collectedCoins, std::int32_t collapseRate);
    void CountUp(engine::Text* text, std::int32_t from, std::int32_t to);
    // "+coins", counted up from +0 with ticks when the tuning counts coins, else at once.
    void ShowCoins(std::int32_t coins);
    void SetSkinSliderPictures(std::int32_t skinIndex);
    void RunSkinSlider(float startValue, float value);
    // The multiplier when a video is ready, else the plain next-level button.
    void ShowWaysOut(bool success, std::int32_t collectedCoins);
    void ShowHeader(bool success);

    engine::Text* _coinsText = nullptr;
    engine::Text* _collapseRateText = nullptr;
    engine::Text* _skinProgressText = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    const engine::DebugLog* _log = nullptr;
    const Setting* _setting = nullptr;
    SoundController* _sound = nullptr; // the count's ticks
    bool _isSuccessForm = false;
    bool _left = false;
};

} // namespace game
