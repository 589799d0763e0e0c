/*
 * Connects the intro's loading view to the scene manager: Inject must resolve both before
 * Initialize starts the view, and LoadGameScene later requests the game scene without extra
 * bindings.
 */
#include "game/IntroSceneMediator.h"

#include "engine/di/Container.h"
#include "game/ISceneManager.h"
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
