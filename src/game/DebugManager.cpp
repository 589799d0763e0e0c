/*
 * Both commands store a level index through the preferences and then ask the scene manager to load
 * the game scene in Single mode. Storing comes first, so the index is already in place when the
 * load is requested.
 */
#include "game/DebugManager.h"

#include "engine/di/Container.h"
#include "game/ISceneManager.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "utils/SceneNames.h"

namespace game {

void DebugManager::Inject(engine::Injector& in) {
    _preferencesManager = &in.Resolve<IHyperCasualPreferencesManager>();
    _sceneManager = &in.Resolve<ISceneManager>();
    // Set after both pointers, because a command arriving through the listener dereferences them
    // unchecked.
    _debugOptions.Listener = this;
}

void DebugManager::OnLoadLevelClicked(int levelIndex) {
    _preferencesManager->SetLevelIndex(levelIndex);
    _sceneManager->LoadScene(utils::SceneNames::GAME, engine::LoadSceneMode::Single);
}

void DebugManager::OnResetLevelClicked() {
    _preferencesManager->SetLevelIndex(1);
    _sceneManager->LoadScene(utils::SceneNames::GAME, engine::LoadSceneMode::Single);
}

} // namespace game
