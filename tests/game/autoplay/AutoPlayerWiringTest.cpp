// The autoplay player takes what it plays with from its scene's container when it is added: a
// scene that lacks one of them stops it there, with an error that names the player and the type,
// instead of a player that quietly does nothing.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBinding.h"
#include "game/autoplay/AutoPlayer.h"

namespace {

std::string ErrorOfAdding(engine::Scene& scene) {
    try {
        scene.CreateObject("AutoPlayer").AddComponent<game::AutoPlayer>();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

TEST(AutoPlayerWiring, AGameSceneWithoutItsBindingsStopsThePlayerNamingWhatIsMissing) {
    engine::Engine engine;
    engine.RegisterScene("Bare", [](engine::Scene&, engine::Container& container) {
        engine::InstallSignalBus(container); // a bus, but nothing of the game
    });
    engine.LoadScene("Bare");
    engine.RunFrame(1.0f / 60.0f);
    ASSERT_NE(engine.GetActiveScene(), nullptr);
    EXPECT_EQ(ErrorOfAdding(*engine.GetActiveScene()),
              "Container: no binding for type game::GameScene (injecting into game::AutoPlayer)");
}

TEST(AutoPlayerWiring, AnObjectOutsideAnyBuiltSceneHasNoGameToPlay) {
    engine::Engine engine;
    const std::string error = ErrorOfAdding(engine.GetPersistentScene());
    EXPECT_NE(error.find("AutoPlayer on 'AutoPlayer'"), std::string::npos) << error;
    EXPECT_NE(error.find("no container"), std::string::npos) << error;
}

} // namespace
