#pragma once
// A headless engine with a fresh data directory, set up the way the program sets up a run.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KeptSubscriptions.h"
#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/signals/SignalBus.h"
#include "game/TestDataDir.h"
#include "game/project/IntroScene.h"
#include "game/project/Project.h"
#include "game/project/SceneLoadSignal.h"
#include "game/project/SceneUnloadSignal.h"

namespace projecttest {

class ProjectFixture : public ::testing::Test {
protected:
    ProjectFixture() {
        engine::AddPlatformSystems(engine);
        input = engine.GetSystem<engine::Input>();
    }

    // What the program does at start-up, plus a note of every scene announcement.
    void StartProject() {
        game::SetUpProject(engine, projectOptions);
        game::RegisterProjectScenes(engine);
        auto& bus = engine.GetProjectContainer().Resolve<engine::SignalBus>();
        kept.Keep(bus.Subscribe<game::SceneLoadSignal>(
            std::function<void(const game::SceneLoadSignal&)>([this](const game::SceneLoadSignal& s) {
                announcements.push_back(
                    "load " + s.GetScene().GetName() +
                    (s.GetMode() == engine::LoadSceneMode::Single ? " single" : " additive"));
            })));
        kept.Keep(bus.Subscribe<game::SceneUnloadSignal>(
            std::function<void(const game::SceneUnloadSignal&)>([this](const game::SceneUnloadSignal& s) {
                announcements.push_back("unload " + s.GetScene().GetName());
            })));
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    [[nodiscard]] std::string ActiveSceneName() const {
        return engine.GetActiveScene() != nullptr ? engine.GetActiveScene()->GetName() : "<none>";
    }
    engine::Container& SceneContainer() { return *engine.GetActiveScene()->GetContainer(); }

    static engine::EngineOptions Options(const testing_support::TestDataDir& dir) {
        engine::EngineOptions options;
        options.headless = true;
        options.dataDir = dir.Path();
        return options;
    }

    testing_support::TestDataDir dir;        // outlives the engine, whose end saves into it
    std::vector<std::string> announcements;  // the engine's end still announces unloads
    testing_support::KeptSubscriptions kept; // so the announcements are heard to the end
    engine::Engine engine{Options(dir)};
    engine::Input* input = nullptr;
    // What the program passes to SetUpProject (the defaults unless a test says otherwise).
    game::ProjectOptions projectOptions;
};

} // namespace projecttest
