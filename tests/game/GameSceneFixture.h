#pragma once
// A headless run with the game scene registered as the program registers it, on a fresh data
// directory, with physics. Helpers reach the scene's pieces and step time.

#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "game/ProjectFixture.h"
#include "game/data/Setting.h"
#include "game/entities/ball/FallObjectController.h"
#include "game/flow/GameScene.h"
#include "game/flow/GameSceneMediator.h"
#include "game/flow/LevelLoaderSystem.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/scenes/GameSceneBuilder.h"

namespace projecttest {

class GameSceneFixture : public ProjectFixture {
protected:
    GameSceneFixture() { engine.AddSystem(engine::PhysicsWorld::FromAssets(engine)); }

    // Sets up the project and registers "Game" with `settings` (the real level table by default).
    void StartGameProject(game::GameSceneSettings settings = {}) {
        StartProject();
        engine.RegisterScene("Game", game::MakeGameSceneBuilder(std::move(settings)));
    }
    // Loads "Game" and runs the frame in which it loads.
    void LoadGame() {
        engine.LoadScene("Game");
        Frames(1);
    }

    game::IHyperCasualPreferencesManager& Preferences() {
        return engine.GetProjectContainer().Resolve<game::IHyperCasualPreferencesManager>();
    }
    game::GameScene& Scene() { return SceneContainer().Resolve<game::GameScene>(); }
    game::GameSceneMediator& Mediator() { return SceneContainer().Resolve<game::GameSceneMediator>(); }
    game::LevelLoaderSystem& Loader() { return SceneContainer().Resolve<game::LevelLoaderSystem>(); }
    float BallCount() { return Scene().GetFallObjectController().GetBallCount(); }
    // A failed level shows what the collapse reached for a moment before it reloads.
    void WaitOutFailNotice() { Seconds(Scene().GetSetting().failedCollapseTime + 0.1); }
};

} // namespace projecttest
