#include "game/project/DebugManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/debug/DebugUi.h"
#include "engine/di/Container.h"
#include "game/project/ISceneManager.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/views/debug/DebugOptionsConsole.h"
#include "utils/SceneNames.h"

namespace game {

DebugManager::DebugManager() = default;
DebugManager::~DebugManager() = default;

void DebugManager::Inject(engine::Injector& in) {
    _preferencesManager = &in.Resolve<IHyperCasualPreferencesManager>();
    _sceneManager = &in.Resolve<ISceneManager>();
    _debugOptions.Listener = this;
    engine::Engine* engine = in.GetContainer().GetEngine();
    if (auto* debugUi = engine != nullptr ? engine->GetSystem<engine::DebugUi>() : nullptr) {
        _console = std::make_unique<DebugOptionsConsole>(_debugOptions, *_preferencesManager);
        _console->Open(*debugUi);
    }
}

void DebugManager::OnLoadLevelClicked(int levelIndex) {
    _preferencesManager->SetLevelIndex(levelIndex);
    _sceneManager->LoadScene(utils::SceneNames::GAME, engine::LoadSceneMode::Single);
}

void DebugManager::OnResetLevelClicked() {
    _preferencesManager->SetLevelIndex(1);
    _sceneManager->LoadScene(utils::SceneNames::GAME, engine::LoadSceneMode::Single);
}

void DebugManager::OnSetCoinsClicked(int coins) {
    _preferencesManager->IncreaseCoins(std::max(coins, 0) - _preferencesManager->GetCoins());
    _sceneManager->LoadScene(utils::SceneNames::GAME, engine::LoadSceneMode::Single);
}

} // namespace game
