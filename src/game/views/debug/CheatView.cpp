/*
 * Gives developers keys to step through levels and reload the game scene, and draws the frame
 * rate. All of it depends on the debug interface: Awake looks for it and either registers the
 * overlay callback or destroys the object. Update polls the keys, while DrawOverlay is called by
 * the overlay and uses the style that Update fills in.
 */
#include "game/views/debug/CheatView.h"

#include <charconv>
#include <cmath>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/util/NumberText.h"
#include "game/project/IDebugManager.h"
#include "game/project/ISceneManager.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "utils/SceneNames.h"

namespace game {

namespace {

constexpr float GUI_FONT_SIZE = 24.0f;
const glm::vec4 GUI_GREEN{0.0f, 1.0f, 0.0f, 1.0f};

} // namespace

void CheatView::Inject(engine::Injector& in) {
    BaseView::Inject(in);
    _preferencesManager = &in.Resolve<IHyperCasualPreferencesManager>();
    _sceneManager = &in.Resolve<ISceneManager>();
    _debugManager = &in.Resolve<IDebugManager>();
}

void CheatView::Awake() {
    BaseView::Awake();
    auto* debugUi = GetEngine().GetSystem<engine::DebugUi>();
    if (debugUi == nullptr || !debugUi->IsEnabled()) {
        // Set along with the destroy request, because the object can still receive an Update, and
        // that must not react to keys.
        _removed = true;
        engine::Destroy(GetSceneObject());
        return;
    }
    // The callback holds this, so it has to be removed before the view is gone; OnDestroy does
    // that.
    _overlay = debugUi->AddOverlay([this](engine::DebugOverlay& overlay) { DrawOverlay(overlay); });
}

void CheatView::Update() {
    BaseView::Update();
    if (_removed) {
        return; // a view made by a scene load goes at the end of the next frame, which may run it once
    }
    if (const auto* input = GetEngine().GetSystem<engine::Input>()) {
        if (input->GetKeyDown(engine::Key::D)) {
            OnNextButtonClicked();
        }
        if (input->GetKeyDown(engine::Key::A)) {
            OnPreviousButtonClicked();
        }
        if (input->GetKeyDown(engine::Key::R)) {
            ReloadGame();
        }
    }
    _guiStyle.fontSize = GUI_FONT_SIZE;
    _guiStyle.color = GUI_GREEN;
    _guiStyle.bold = true;
}

void CheatView::OnDestroy() {
    _overlay.Remove(); // the text goes with the view, not with the component's memory
}

void CheatView::OnNextButtonClicked() {
    // The new index is stored before the reload, so that it is in place when the scene loads.
    _preferencesManager->SetLevelIndex(_preferencesManager->GetLevelIndex() + 1);
    ReloadGame();
}

void CheatView::OnPreviousButtonClicked() {
    _preferencesManager->SetLevelIndex(_preferencesManager->GetLevelIndex() - 1);
    ReloadGame();
}

void CheatView::ReloadGame() {
    _sceneManager->LoadScene(utils::SceneNames::GAME, engine::LoadSceneMode::Single);
}

std::string CheatView::FpsText(float framesPerSecond) {
    // nearbyint rounds in the default mode, to nearest with halves to even.
    const double rounded = std::nearbyint(static_cast<double>(framesPerSecond));
    char digits[32];
    const auto result = engine::ToChars(digits, digits + sizeof(digits), rounded);
    return "FPS: " + std::string(digits, result.ptr);
}

void CheatView::DrawOverlay(engine::DebugOverlay& overlay) {
    const float deltaTime = GetEngine().GetTime().deltaTime;
    // The time test also guards the division below: a frame with no elapsed time draws nothing. A
    // frame of 0.02 seconds reads 50.
    if (!_debugManager->GetDebugOptions().IsShowingFPSEnabled || deltaTime <= 0.0f) {
        return;
    }
    overlay.Label({0.0f, 0.0f}, {FPS_WIDTH, FPS_HEIGHT}, FpsText(1.0f / deltaTime), _guiStyle);
}

} // namespace game
