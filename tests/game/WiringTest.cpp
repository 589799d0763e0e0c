// What a component needs comes from its scene's container when the scene is built (or, for the
// autoplay player, when it is added): a scene that lacks one of them stops there, with an error
// that names the component and the type, instead of a component that quietly does nothing.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/BaseScene.h"
#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/EventLog.h"
#include "engine/signals/SignalBinding.h"
#include "engine/signals/SignalBus.h"
#include "engine/storage/SettingsStore.h"
#include "game/TestDataDir.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/data/Setting.h"
#include "game/entities/ball/FallObject.h"
#include "game/entities/camera/CameraShaker.h"
#include "game/entities/camera/StartCameraFraming.h"
#include "game/entities/play/DesignTool.h"
#include "game/entities/play/ImpactFeedback.h"
#include "game/entities/play/ProgressBar.h"
#include "game/entities/play/SoundController.h"
#include "game/managers/AdManager.h"
#include "game/project/VibrationManager.h"
#include "game/save/PreferencesManager.h"
#include "game/views/CoinsShown.h"
#include "game/views/GameView.h"
#include "game/views/popups/LevelFinishedPopupView.h"
#include "game/views/popups/MultiplierCoinController.h"

namespace {

// Adds nothing to its base; it exists so that there is a real component to bind as core::IScene.
class BareScene : public core::BaseScene {};

// Turns the exception thrown while the player is being added into its message, so that tests can
// compare text. The object is named AutoPlayer, and that name turns up in the message the
// persistent-scene test looks for.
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
    // The builder runs when the scene loads and fills that scene's container. With the signal bus
    // as its one explicit binding, the player's need for game::GameScene can't be met.
    engine.RegisterScene("Bare", [](engine::Scene&, engine::Container& container) {
        engine::InstallSignalBus(container); // a bus, but nothing of the game
    });
    engine.LoadScene("Bare");
    // LoadScene only asks for the load; the scene is built during this frame, so there is no
    // active scene to use before it has run.
    engine.RunFrame(1.0f / 60.0f);
    // An ASSERT, because the next statement dereferences the pointer.
    ASSERT_NE(engine.GetActiveScene(), nullptr);
    EXPECT_EQ(ErrorOfAdding(*engine.GetActiveScene()),
              "Container: no binding for type game::GameScene (injecting into game::AutoPlayer)");
}

// The persistent scene is not built by a registered builder, so the player finds no container to
// inject from. That is a different failure from a missing binding, and its message names the
// object as well as the component. Only those two pieces of the text are checked.
TEST(AutoPlayerWiring, AnObjectOutsideAnyBuiltSceneHasNoGameToPlay) {
    engine::Engine engine;
    const std::string error = ErrorOfAdding(engine.GetPersistentScene());
    EXPECT_NE(error.find("AutoPlayer on 'AutoPlayer'"), std::string::npos) << error;
    EXPECT_NE(error.find("no container"), std::string::npos) << error;
}

// -- the scene-built components: each case binds everything the component takes but one

// Real instances of what the game's components are given, each bound under the contract the
// project or the game scene binds it under.
class WiringParts {
public:
    // The parts that are components have to live on scene objects, so each gets an object of its
    // own in this engine. The engine owns them; the pointers kept here are only for binding.
    WiringParts() {
        sceneRoot = &engine.CreateObject("Scene").AddComponent<BareScene>();
        adManager = &engine.CreateObject("AdManager").AddComponent<game::AdManager>();
        sound = &engine.CreateObject("SoundController").AddComponent<game::SoundController>();
        designTool = &engine.CreateObject("DesignTool").AddComponent<game::DesignTool>();
        progressBar = &engine.CreateObject("ProgressBar").AddComponent<game::ProgressBar>();
        cameraShaker = &engine.CreateObject("CameraShaker").AddComponent<game::CameraShaker>();
        impactFeedback = &engine.CreateObject("ImpactFeedback").AddComponent<game::ImpactFeedback>();
    }

    // Binds every part but the one named `missing` (none when empty).
    void BindAllBut(engine::Container& container, const std::string& missing) {
        // Each name is the key a WiringCase uses in its missing field, so a renamed entry needs
        // the same change in the cases. Setting is bound under the id "setting", which the
        // expected error repeats. The lambdas capture the container by reference and run before
        // this call returns. IScene, preferences, AdManager and analytics are left out by no case;
        // they are bound so that a component needing them doesn't stop on them instead.
        const std::vector<std::pair<std::string, std::function<void()>>> binders = {
            {"IScene", [&] { container.Bind<core::IScene>().FromInstance(*sceneRoot); }},
            {"preferences",
             [&] { container.Bind<game::IHyperCasualPreferencesManager>().FromInstance(preferences); }},
            {"CoinsShown", [&] { container.Bind<game::CoinsShown>().FromInstance(coinsShown); }},
            {"SoundController", [&] { container.Bind<game::SoundController>().FromInstance(*sound); }},
            {"Setting", [&] { container.Bind<game::Setting>().WithId("setting").FromInstance(setting); }},
            {"AdManager", [&] { container.Bind<game::AdManager>().FromInstance(*adManager); }},
            {"SignalBus", [&] { container.Bind<engine::SignalBus>().FromInstance(bus); }},
            {"analytics", [&] { container.Bind<engine::AnalyticsService>().FromInstance(analytics); }},
            {"IVibrationManager", [&] { container.Bind<game::IVibrationManager>().FromInstance(vibration); }},
            {"DesignTool", [&] { container.Bind<game::DesignTool>().FromInstance(*designTool); }},
            {"ProgressBar", [&] { container.Bind<game::ProgressBar>().FromInstance(*progressBar); }},
            {"CameraShaker", [&] { container.Bind<game::CameraShaker>().FromInstance(*cameraShaker); }},
            {"ImpactFeedback", [&] { container.Bind<game::ImpactFeedback>().FromInstance(*impactFeedback); }},
        };
        // An empty name counts as found, since it asks for every part to be bound.
        bool found = missing.empty();
        for (const auto& [name, bind] : binders) {
            if (name == missing) {
                found = true;
            } else {
                bind();
            }
        }
        if (!found) {
            // A misspelled name would otherwise bind everything, and the case would fail with a
            // puzzling "no error". ErrorOfInjecting calls this before its try block, so the
            // exception reaches the test framework and is not mistaken for an injection error.
            throw std::logic_error("no part named " + missing);
        }
    }

    // Members are destroyed in reverse order, so the directory goes last, after the store that
    // works on a file inside it. For the same reason the store stands before the preferences built
    // on it, and the log before the analytics.
    testing_support::TestDataDir dir;
    engine::Engine engine;
    engine::SettingsStore store{dir.Settings()};
    game::PreferencesManager preferences{store};
    engine::EventLog log{{}}; // keeps nothing
    engine::AnalyticsService analytics{log};
    engine::SignalBus bus;
    game::CoinsShown coinsShown;
    game::Setting setting;
    game::VibrationManager vibration;
    // Null only until the constructor body has run, which it does before anything can be bound.
    BareScene* sceneRoot = nullptr;
    game::AdManager* adManager = nullptr;
    game::SoundController* sound = nullptr;
    game::DesignTool* designTool = nullptr;
    game::ProgressBar* progressBar = nullptr;
    game::CameraShaker* cameraShaker = nullptr;
    game::ImpactFeedback* impactFeedback = nullptr;
};

// One component with one of its needs taken away. The component type is hidden behind a function,
// so cases for different types fit in one list.
struct WiringCase {
    // Also the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<engine::Component&(engine::SceneObject&)> add;
    const char* missing; // the part left out
    // Compared in full, so a change to the container's wording or to a type's name has to be made
    // here too.
    const char* error;   // what injecting the component then says
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, which it
// would otherwise dump as raw bytes.
void PrintTo(const WiringCase& c, std::ostream* out) {
    *out << c.name;
}

// The lambda spells out its return type because a deduced one would be a T by value, not a
// reference to the component that was added.
template <class T> std::function<engine::Component&(engine::SceneObject&)> Adds() {
    return [](engine::SceneObject& object) -> engine::Component& { return object.AddComponent<T>(); };
}

// Injects a new component as a scene load does; the error it stops with, or "no error".
std::string ErrorOfInjecting(WiringParts& parts, const WiringCase& c, const std::string& missing) {
    // A fresh container for each call keeps the bindings of one run out of the next. The parts are
    // shared, though, so a second call adds another object with the same name to the same engine.
    engine::Container container{&parts.engine};
    parts.BindAllBut(container, missing);
    // Adding the component stays outside the try block, so that only errors from the injection
    // itself are returned as text.
    engine::Component& component = c.add(parts.engine.CreateObject(c.name));
    try {
        container.InjectComponent(component);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

// Needs no set-up of its own; it only carries the case to the test body.
class ComponentWiring : public ::testing::TestWithParam<WiringCase> {};

TEST_P(ComponentWiring, AMissingBindingStopsTheInjectionNamingTheComponentAndTheType) {
    WiringParts parts;
    // The control run comes first: with all parts bound the same component must inject without
    // error. This shows that the failure in the second run comes from the part left out. For
    // FallObject_SignalBus, the first call gives "no error" and the second names engine::SignalBus
    // and game::FallObject.
    EXPECT_EQ(ErrorOfInjecting(parts, GetParam(), ""), "no error") << "with every part bound";
    EXPECT_EQ(ErrorOfInjecting(parts, GetParam(), GetParam().missing), GetParam().error);
}

// Each case leaves out one part its component takes, and a new injected need deserves a case here.
// If the need is a type WiringParts does not bind yet, it must be added there first, or the
// control run of every case for that component fails. The closing lambda uses the case's name in
// place of a running number, so a failure reads as GameView_Setting and the like.
INSTANTIATE_TEST_SUITE_P(
    Game, ComponentWiring,
    ::testing::Values(
        WiringCase{"GameView_CoinsShown", Adds<game::GameView>(), "CoinsShown",
                   "Container: no binding for type game::CoinsShown (injecting into game::GameView)"},
        WiringCase{"GameView_SoundController", Adds<game::GameView>(), "SoundController",
                   "Container: no binding for type game::SoundController (injecting into game::GameView)"},
        WiringCase{"GameView_Setting", Adds<game::GameView>(), "Setting",
                   "Container: no binding for type game::Setting with id \"setting\" (injecting into "
                   "game::GameView)"},
        WiringCase{"MultiplierCoinController_SoundController", Adds<game::MultiplierCoinController>(),
                   "SoundController",
                   "Container: no binding for type game::SoundController (injecting into "
                   "game::MultiplierCoinController)"},
        WiringCase{"LevelFinishedPopupView_Setting", Adds<game::LevelFinishedPopupView>(), "Setting",
                   "Container: no binding for type game::Setting with id \"setting\" (injecting into "
                   "game::LevelFinishedPopupView)"},
        WiringCase{"LevelFinishedPopupView_SoundController", Adds<game::LevelFinishedPopupView>(),
                   "SoundController",
                   "Container: no binding for type game::SoundController (injecting into "
                   "game::LevelFinishedPopupView)"},
        WiringCase{"SoundController_IVibrationManager", Adds<game::SoundController>(), "IVibrationManager",
                   "Container: no binding for type game::IVibrationManager (injecting into "
                   "game::SoundController)"},
        WiringCase{
            "StartCameraFraming_DesignTool", Adds<game::StartCameraFraming>(), "DesignTool",
            "Container: no binding for type game::DesignTool (injecting into game::StartCameraFraming)"},
        WiringCase{"FallObject_SignalBus", Adds<game::FallObject>(), "SignalBus",
                   "Container: no binding for type engine::SignalBus (injecting into game::FallObject)"},
        WiringCase{"FallObject_ProgressBar", Adds<game::FallObject>(), "ProgressBar",
                   "Container: no binding for type game::ProgressBar (injecting into game::FallObject)"},
        WiringCase{"FallObject_CameraShaker", Adds<game::FallObject>(), "CameraShaker",
                   "Container: no binding for type game::CameraShaker (injecting into game::FallObject)"},
        WiringCase{
            "FallObject_IVibrationManager", Adds<game::FallObject>(), "IVibrationManager",
            "Container: no binding for type game::IVibrationManager (injecting into game::FallObject)"},
        WiringCase{"FallObject_DesignTool", Adds<game::FallObject>(), "DesignTool",
                   "Container: no binding for type game::DesignTool (injecting into game::FallObject)"},
        WiringCase{"FallObject_ImpactFeedback", Adds<game::FallObject>(), "ImpactFeedback",
                   "Container: no binding for type game::ImpactFeedback (injecting into game::FallObject)"}),
    [](const ::testing::TestParamInfo<WiringCase>& info) { return std::string(info.param.name); });

} // namespace
