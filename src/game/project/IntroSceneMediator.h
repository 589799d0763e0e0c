#pragma once

#include "core/BaseSceneMediator.h"

namespace game {

class ISceneManager;
class LoadingView;

// Starts the loading bar when the scene initialises; the bar's end loads "Game".
class IntroSceneMediator : public core::BaseSceneMediator {
public:
    void Inject(engine::Injector& in);
    void Initialize() override;
    // Loads "Game" in single mode, in place of the intro.
    void LoadGameScene();

private:
    ISceneManager* _sceneManager = nullptr;
    LoadingView* _loadingView = nullptr;
};

} // namespace game
