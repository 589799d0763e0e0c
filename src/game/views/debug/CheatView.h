#pragma once
// Developer shortcuts in the game scene, in runs with the debug tools on: D loads the next level,
// A the previous one, R reloads the level; while the console's frame-rate switch is on, the
// overlay shows "FPS: <n>" in the top-left corner. In any other run the view removes its own
// object as soon as it is created, so neither the keys nor the overlay ever run.

#include <string>

#include "core/BaseView.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/debug/DebugUi.h"

namespace game {

class IDebugManager;
class IHyperCasualPreferencesManager;
class ISceneManager;

class CheatView : public core::BaseView {
public:
    // The overlay's rectangle, in points from the top-left corner.
    static constexpr float FPS_WIDTH = 100.0f;
    static constexpr float FPS_HEIGHT = 50.0f;

    void Inject(engine::Injector& in) override;

    // The stored level index one up (down), then "Game" loads.
    void OnNextButtonClicked();
    void OnPreviousButtonClicked();

    // "FPS: <n>", n the rate rounded to the nearest whole number, halves to the even one.
    [[nodiscard]] static std::string FpsText(float framesPerSecond);
    // The overlay's text style as the last frame built it: 24 points, green, bold.
    [[nodiscard]] const engine::DebugTextStyle& GetGuiStyle() const { return _guiStyle; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void DrawOverlay(engine::DebugOverlay& overlay);
    void ReloadGame();

    IHyperCasualPreferencesManager* _preferencesManager = nullptr;
    ISceneManager* _sceneManager = nullptr;
    IDebugManager* _debugManager = nullptr;
    engine::DebugTextStyle _guiStyle;
    engine::DebugUi::Registration _overlay; // the frame-rate text, for as long as the view lives
    bool _removed = false;                  // the run has no debug tools: on its way out
};

} // namespace game
