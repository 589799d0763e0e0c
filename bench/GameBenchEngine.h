#pragma once
// The game as the program sets it up, for benchmarks: platform systems, physics from the assets,
// the project's services and scenes, saving into `dataDir`.

#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlatformSystems.h"
#include "game/project/Project.h"
#include "game/scenes/GameSceneBuilder.h"

inline std::unique_ptr<engine::Engine> MakeGameBenchEngine(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    engine::EngineOptions options;
    options.dataDir = dataDir;
    auto engine = std::make_unique<engine::Engine>(options);
    engine::AddPlatformSystems(*engine);
    engine->AddSystem(engine::PhysicsWorld::FromAssets(*engine));
    game::SetUpProject(*engine);
    engine->RegisterScene("Game", game::MakeGameSceneBuilder());
    game::RegisterProjectScenes(*engine);
    return engine;
}
