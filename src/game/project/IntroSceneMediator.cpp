/*
 * Passes control from the loading view to the game scene; Inject must run first, because
 * Initialize and LoadGameScene dereference pointers that are null until it has resolved them.
 */
#include "game/project/IntroSceneMediator.h"

#include "engine/di/Container.h"
#include "game/project/ISceneManager.h"
#include "game/views/LoadingView.h"
#include "utils/SceneNames.h"

namespace game {

void IntroSceneMediator::Inject(engine::Injector& in) {
    BaseSceneMediator::Inject(in);
    _sceneManager = &in.Resolve<ISceneManager>();
    _loadingView = &in.Resolve<LoadingView>();
}

void IntroSceneMediator::Initialize() {
    _loadingView->Init();
}

void IntroSceneMediator::LoadGameScene() {
    _sceneManager->LoadScene(utils::SceneNames::GAME, engine::LoadSceneMode::Single, {});
}

} // namespace game
