#pragma once
// A headless engine with physics and input and a scene-like container in which the gameplay
// components of the drop are bound: the signal bus (with the signals they fire declared), the
// progress record, the ball controller, the progress bar, the finish check, the catalogue, the
// touch input, the haptics, the camera shaker, the design tool and the impact feedback. Block sets
// and balls are made from the game's own templates.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "KeptSubscriptions.h"
#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"
#include "engine/storage/SettingsStore.h"
#include "game/TestDataDir.h"
#include "game/data/Setting.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/entities/ball/BallCatalogue.h"
#include "game/entities/ball/FallObjectController.h"
#include "game/entities/blocks/BlockSet.h"
#include "game/entities/blocks/BlockSetData.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/camera/CameraShaker.h"
#include "game/entities/camera/ShakeCamera.h"
#include "game/entities/play/DesignTool.h"
#include "game/entities/play/FinishController.h"
#include "game/entities/play/ImpactFeedback.h"
#include "game/entities/play/ProgressBar.h"
#include "game/entities/play/TouchInput.h"
#include "game/project/VibrationManager.h"
#include "game/save/FallObjectInitialState.h"
#include "game/signals/ContactSignal.h"
#include "game/signals/LevelFailedSignal.h"
#include "game/signals/LevelFinishedSignal.h"
#include "game/signals/OpenLastChanceToEarnExtraBallPanelSignal.h"
#include "game/signals/StartGameSignal.h"
#include "game/views/GameIcons.h"

namespace playtest {

// A block of side x height x side cube pieces of `size`, standing at `position`.
inline game::BlockData GridBlock(const char* name, int side, int height,
                                 glm::vec3 position = glm::vec3(0.0f)) {
    // Cells are listed with x running fastest, then z, then y, so the bottom layer comes first.
    // Side 4 and height 4 give 64 cells; a side or height of 0 gives a block without pieces.
    game::BlockData block;
    block.name = name;
    block.position = position;
    block.gridSize = {side, height, side};
    for (int y = 0; y < height; ++y) {
        for (int z = 0; z < side; ++z) {
            for (int x = 0; x < side; ++x) {
                block.cells.emplace_back(x, y, z);
            }
        }
    }
    // Six equal greys, enough for the material indices the level tests use, such as 4 for Gold.
    block.materials = std::vector<glm::vec4>(6, glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
    block.thresholds = {1, 2, 3, 4, 5};
    block.breakRateMultiplier = {0, 1, 2, 3, 4, 5};
    return block;
}

inline game::BallDefinition TestBall() {
    game::BallDefinition ball;
    ball.id = 0;
    ball.name = "TestBall";
    ball.radius = 0.25f;
    ball.height = 6.0f;
    ball.icon = game::icons::OfBall(ball.mesh, ball.name);
    return ball;
}

class PlayFixture : public ::testing::Test {
protected:
    PlayFixture() {
        engine::AddPlatformSystems(engine);
        engine.AddSystem(engine::PhysicsWorld::FromAssets(engine));
        input = engine.GetSystem<engine::Input>();
        bus.DeclareSignal<game::ContactSignal>();
        bus.DeclareSignal<game::StartGameSignal>();
        bus.DeclareSignal<game::LevelFinishedSignal>();
        bus.DeclareSignal<game::LevelFailedSignal>();
        bus.DeclareSignal<game::OpenLastChanceToEarnExtraBallPanelSignal>();
        kept.Keep(bus.Subscribe<game::ContactSignal>(std::function<void(const game::ContactSignal&)>(
            [this](const game::ContactSignal& s) { contactRates.push_back(s.GetCollapseRate()); })));
        kept.Keep(bus.Subscribe<game::LevelFinishedSignal>(
            std::function<void(const game::LevelFinishedSignal&)>([this](const game::LevelFinishedSignal& s) {
                finished.push_back({s.GetPoint(), s.GetCollapseRate()});
            })));
        kept.Keep(bus.Subscribe<game::LevelFailedSignal>(
            std::function<void(const game::LevelFailedSignal&)>([this](const game::LevelFailedSignal& s) {
                failed.push_back({s.GetPoint(), s.GetCollapseRate()});
            })));
        kept.Keep(bus.Subscribe<game::OpenLastChanceToEarnExtraBallPanelSignal>(
            std::function<void()>([this] { ++lastChanceOffers; })));

        container.Bind<engine::SignalBus>().FromInstance(bus).AsCached();
        container.Bind<engine::SettingsStore>().FromInstance(store).AsCached();
        container.Bind<game::Setting>().WithId("setting").FromInstance(setting).AsCached();
        state = &Bound<game::FallObjectInitialState>("FallObjectInitialState");
        controller = &Bound<game::FallObjectController>("FallObjectController");
        progressBar = &Bound<game::ProgressBar>("ProgressBar");
        finish = &Bound<game::FinishController>("FinishController");
        skins = &Bound<game::FallObjectSkinController>("FallObjectSkinController");
        touch = &Bound<game::TouchInput>("TouchInput");
        shaker = &Bound<game::CameraShaker>("CameraShaker");
        shaker->maxForce = setting.maxForce;
        shaker->shakeTime = setting.shakeTime;
        shaker->shakeCamera = &engine.CreateObject("ShakeCamera").AddComponent<game::ShakeCamera>();
        virtualCamera = &engine.CreateObject("VirtualCamera").AddComponent<engine::VirtualCamera>();
        shaker->shakeCamera->virtualCamera = virtualCamera;
        container.Bind<game::IVibrationManager>().To<game::VibrationManager>().AsSingle();
        // Balls size themselves against the design tool's set and show contacts through the
        // impact feedback. The fixture builds its sets itself, so the tool stays unrun (no set,
        // unless a test injects it and runs a design) and the feedback untuned (it shows nothing).
        designTool = &engine.CreateObject("Level").AddComponent<game::DesignTool>();
        container.Bind<game::DesignTool>().FromInstance(*designTool).AsCached();
        auto& impact = engine.CreateObject("ImpactFeedback").AddComponent<game::ImpactFeedback>();
        container.Bind<game::ImpactFeedback>().FromInstance(impact).AsCached();
        auto& cameraObject = engine.CreateObject("Camera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        cameraObject.GetTransform().SetPosition({0.0f, 8.0f, -8.0f});
        cameraObject.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        touch->cam = camera;
        ballTemplate = game::BallCatalogue::MakeTemplate(TestBall(), setting);
        game::FallObjectData data;
        data.id = 0;
        data.name = "TestBall";
        data.fallObject = &ballTemplate;
        skins->fallObjectDataList = {data};
        skins->usingFallObjectData = &skins->fallObjectDataList.front();
    }

    // Injects every bound component once all are bound, as a scene load does.
    void InjectAll() {
        // Injection waits until everything is bound because the components refer to one another;
        // injecting each one as it is made would ask for some that do not exist yet.
        for (engine::Component* c : bound) {
            container.InjectComponent(*c);
        }
    }

    // A block set built from `blocks` under a root at the origin; the finish check is given it.
    game::BreakableObjectController& BlockSet(std::vector<game::BlockData> blocks, float pieceSize = 0.25f) {
        game::BlockSetData data;
        data.name = "TestSet";
        data.pieceSize = pieceSize;
        data.themeMaterials = {glm::vec4(1.0f), glm::vec4(0.5f)};
        data.blocks = std::move(blocks);
        // Templates are held by pointer, so an earlier one keeps its address when the vector grows
        // for a second block set, and it lives as long as the fixture.
        blockTemplates.push_back(
            std::make_unique<engine::ObjectTemplate>(game::BlockSet::MakeTemplate(data, setting)));
        engine::SceneObject& root = container.InstantiateTemplate(*blockTemplates.back());
        auto& set = *root.GetComponent<game::BreakableObjectController>();
        // The finish check and the shaker both work from the set's pieces. A second call to this
        // method points them at the newer set.
        finish->SetBreakableObjectController(&set);
        shaker->SetBreakableObjectController(&set);
        return set;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }
    // Rounds to the nearest frame, so 2.1 s is 126 frames, and a float error cannot cost one.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // The screen point where a world point is seen.
    [[nodiscard]] glm::vec2 ScreenOf(const glm::vec3& world) const {
        // The third component is dropped, since touch positions have two.
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    // T must be a component type. Components created here after InjectAll are bound but not
    // injected, so a test calls this first.
    template <class T> T& Bound(const char* name) {
        T& component = engine.CreateObject(name).AddComponent<T>();
        container.Bind<T>().FromInstance(component).AsCached();
        bound.push_back(&component);
        return component;
    }

    // The finish check and the level set-up commit what they change: a real store of their own.
    testing_support::TestDataDir dataDir;
    engine::SettingsStore store{dataDir.Settings()};
    engine::Engine engine;
    engine::Container container{&engine, &engine.GetProjectContainer()};
    engine::Input* input = nullptr;
    engine::SignalBus bus;
    game::Setting setting;
    std::vector<engine::Component*> bound;
    game::FallObjectInitialState* state = nullptr;
    game::FallObjectController* controller = nullptr;
    game::ProgressBar* progressBar = nullptr;
    game::FinishController* finish = nullptr;
    game::FallObjectSkinController* skins = nullptr;
    game::TouchInput* touch = nullptr;
    game::CameraShaker* shaker = nullptr;
    game::DesignTool* designTool = nullptr;         // bound, not injected
    engine::VirtualCamera* virtualCamera = nullptr; // the one the shaker shakes
    engine::Camera* camera = nullptr;
    engine::ObjectTemplate ballTemplate;
    std::vector<std::unique_ptr<engine::ObjectTemplate>> blockTemplates;

    std::vector<int> contactRates;
    std::vector<std::pair<int, int>> finished; // point, collapse
    std::vector<std::pair<int, int>> failed;
    int lastChanceOffers = 0;
    testing_support::KeptSubscriptions kept;
};

} // namespace playtest
