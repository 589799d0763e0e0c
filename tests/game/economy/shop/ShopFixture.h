#pragma once
// A headless run of the program's game scene on a data directory that outlives it, so that a test
// can end the run and start the program again on the same saves. Helpers press the shop's
// buttons by name, as --press does, and read the stored progress record.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdService.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/TestDataDir.h"
#include "game/economy/shop/ShopController.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/flow/GameScene.h"
#include "game/flow/GameSceneMediator.h"
#include "game/project/Project.h"
#include "game/save/FallObjectInitialStateSaver.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/scenes/GameSceneBuilder.h"

namespace shoptest {

class ShopFixture : public ::testing::Test {
protected:
    struct Run {
        explicit Run(const std::filesystem::path& dataDir) : engine(Options(dataDir)) {
            engine::AddPlatformSystems(engine);
            engine.AddSystem(engine::PhysicsWorld::FromAssets(engine));
            game::SetUpProject(engine);
            game::RegisterProjectScenes(engine);
            engine.RegisterScene("Game", game::MakeGameSceneBuilder());
        }
        static engine::EngineOptions Options(const std::filesystem::path& dataDir) {
            engine::EngineOptions options;
            options.headless = true;
            options.dataDir = dataDir;
            return options;
        }
        engine::Engine engine;
    };

    // A player past the tutorials, on level 2 with `coins`, the shop on its first frame.
    void Start(int coins, engine::AdPolicy policy = engine::AdPolicy::None) {
        _policy = policy;
        _run = std::make_unique<Run>(dir.Path());
        Preferences().SetPlayCount(3);
        Preferences().SetLevelIndex(2);
        Preferences().IncreaseCoins(coins - Preferences().GetCoins());
        LoadGame();
    }
    // Ends the program (its end saves, as a clean exit does) and starts it again on the same saves.
    void Restart() {
        _run.reset();
        _run = std::make_unique<Run>(dir.Path());
        LoadGame();
    }
    // Loads "Game" (again) and runs until the shop has filled and listed its cards.
    void LoadGame() {
        Ads().SetPolicy(_policy);
        Engine().LoadScene("Game");
        Frames(2);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Engine().RunFrame(1.0f / 60.0f);
        }
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Until the ad service is set up and has a video ready.
    void WaitForVideo() { Seconds(engine::AdService::INIT_SECONDS + engine::AdService::LOAD_SECONDS + 0.1); }

    engine::Engine& Engine() { return _run->engine; }
    engine::Container& SceneContainer() { return *Engine().GetActiveScene()->GetContainer(); }
    game::GameScene& Scene() { return SceneContainer().Resolve<game::GameScene>(); }
    game::GameSceneMediator& Mediator() { return SceneContainer().Resolve<game::GameSceneMediator>(); }
    game::ShopController& Shop() { return SceneContainer().Resolve<game::ShopController>(); }
    game::IHyperCasualPreferencesManager& Preferences() {
        return Engine().GetProjectContainer().Resolve<game::IHyperCasualPreferencesManager>();
    }
    engine::AdService& Ads() { return Engine().GetProjectContainer().Resolve<engine::AdService>(); }
    engine::SettingsStore& Store() { return Engine().GetProjectContainer().Resolve<engine::SettingsStore>(); }

    engine::SceneObject* Find(const std::string& name) { return Engine().GetActiveScene()->Find(name); }
    engine::SceneObject& Object(const std::string& name) {
        engine::SceneObject* object = Find(name);
        if (object == nullptr) {
            throw std::runtime_error("no object " + name);
        }
        return *object;
    }
    bool Shown(const std::string& name) { return Object(name).IsActiveInHierarchy(); }
    std::string TextOf(const std::string& name) {
        return Object(name).GetComponent<engine::Text>()->GetText();
    }
    // Presses a shown button the way --press does (refused while not interactable), then runs a frame.
    void Press(const std::string& name) {
        ASSERT_TRUE(Shown(name)) << name;
        Object(name).GetComponentInChildren<engine::Button>()->Click();
        Frames(1);
    }
    bool Interactable(const std::string& name) {
        return Object(name).GetComponentInChildren<engine::Button>()->IsInteractable();
    }
    std::string Card(int id) { return "ProductCard" + std::to_string(id); }

    game::FallObjectData& Ball(int id) {
        return *Scene().GetFallObjectSkinController().GetFallObjectData(id);
    }
    int BallInUse() { return Scene().GetFallObjectSkinController().usingFallObjectData->id; }
    nlohmann::json StoredProgress() {
        return nlohmann::json::parse(Store().GetString(game::FallObjectInitialStateSaver::KEY));
    }
    bool StoredOwned(int id) {
        const nlohmann::json stored = StoredProgress();
        for (const auto& record : stored["hasProductSaveDataList"]) {
            if (record["ProductId"] == id) {
                return true;
            }
        }
        return false;
    }
    // The last stored video count for the ball, 0 without one.
    int StoredVideos(int id) {
        int count = 0;
        const nlohmann::json stored = StoredProgress();
        for (const auto& record : stored["adWatchedProductDataList"]) {
            if (record["ProductId"] == id) {
                count = record["NumberOfAdsWatched"];
            }
        }
        return count;
    }

    testing_support::TestDataDir dir;

private:
    engine::AdPolicy _policy = engine::AdPolicy::None;
    std::unique_ptr<Run> _run;
};

} // namespace shoptest
