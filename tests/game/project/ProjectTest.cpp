/*
 * Starts the whole project on a temporary data directory and checks what its set-up binds, stores
 * and announces. A test calls StartProject, asks for a scene and runs at least one frame, since a
 * scene load is pending until then. Services come from the project container or from the active
 * scene's container, and the tests compare addresses to show that both lead to the same objects.
 * What reached the disk is checked through a second SettingsStore opened on the same file.
 */
#include <algorithm>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/MainThreadQueue.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/EasePrinter.h"
#include "engine/tween/TweenManager.h"
#include "game/ProjectFixture.h"
#include "game/data/Setting.h"
#include "game/managers/AdjustManager.h"
#include "game/managers/AnalyticsManager.h"
#include "game/managers/FacebookAnalyticsManager.h"
#include "game/project/DebugManager.h"
#include "game/project/IConfigManager.h"
#include "game/project/IDebugManager.h"
#include "game/project/ILogManager.h"
#include "game/project/ISceneManager.h"
#include "game/project/IThreadManager.h"
#include "game/project/IVibrationManager.h"
#include "game/project/SceneManager.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/save/IPreferencesManager.h"
#include "game/save/PreferencesManager.h"
#include "utils/SceneNames.h"

namespace projecttest {
namespace {

using ProjectTest = ProjectFixture;

// Compared as text and not as parsed JSON, so key order, spacing and each first-run value are part
// of the expectation.
constexpr const char* FIRST_RUN =
    "{\"Music\":true,\"Sound\":true,\"Vibration\":true,\"LevelIndex\":1,\"Coins\":300,"
    "\"IsFirstRun\":true,\"IsShowRatePopup\":false,\"PlayCount\":0,\"AdTimeIndex\":0,"
    "\"LevelFailCounter\":0,\"DailyRewardDay\":0,\"DailyRewardStreak\":0}";

TEST_F(ProjectTest, AFreshRunGoesThroughTheIntroIntoGameAndStoresTheFirstRunPreferences) {
    StartProject();
    engine.LoadScene(game::IntroScene::SCENE_NAME);
    Frames(1);
    EXPECT_EQ(ActiveSceneName(), "Intro");
    // Three seconds cover the intro's two-second bar and the frames needed for the change of
    // scene.
    Seconds(3);
    EXPECT_EQ(ActiveSceneName(), "Game");
    // A store of its own reads the file, so a value held only in the running engine's memory would
    // not pass. The default "<absent>" makes a missing key show up in the failure message.
    engine::SettingsStore onDisk(dir.Settings());
    EXPECT_EQ(onDisk.GetString("PreferencesData", "<absent>"), FIRST_RUN);
    // The order matters: the old scene's unload is announced before the new scene's load.
    const std::vector<std::string> expected = {"load Intro single", "unload Intro", "load Game single"};
    EXPECT_EQ(announcements, expected);
}

TEST_F(ProjectTest, LoadingGameOverGameAnnouncesTheUnloadAndTheLoadAndLeavesTheNewSceneActive) {
    StartProject();
    engine.LoadScene(utils::SceneNames::GAME);
    Frames(1);
    engine::Scene* first = engine.GetActiveScene();
    // The handle is copied out now because the reload replaces this scene, and the pointer must
    // not be used after that.
    const int firstHandle = first->GetHandle();
    // Drops the announcements of the first load, leaving only those of the reload.
    announcements.clear();
    engine.GetProjectContainer().Resolve<game::ISceneManager>().LoadScene(utils::SceneNames::GAME);
    Frames(1);
    const std::vector<std::string> expected = {"unload Game", "load Game single"};
    EXPECT_EQ(announcements, expected);
    ASSERT_NE(engine.GetActiveScene(), nullptr);
    // Both scenes have the same name, so only the handle can show that a new one was built.
    EXPECT_NE(engine.GetActiveScene()->GetHandle(), firstHandle);
    EXPECT_EQ(ActiveSceneName(), "Game");
}

TEST_F(ProjectTest, ProjectServicesAreTheSameObjectsInEveryScene) {
    StartProject();
    engine.LoadScene(game::IntroScene::SCENE_NAME);
    Frames(1);
    // These addresses are kept across the change of scene, which works only because the services
    // belong to the project and not to the intro's container.
    auto* introPreferences = &SceneContainer().Resolve<game::IHyperCasualPreferencesManager>();
    auto* introSceneManager = &SceneContainer().Resolve<game::ISceneManager>();
    // Written in the intro and read back in Game, so the state as well as the address is shown to
    // carry over.
    introPreferences->SetLevelIndex(7);
    engine.LoadScene(utils::SceneNames::GAME);
    Frames(1);
    auto& gamePreferences = SceneContainer().Resolve<game::IHyperCasualPreferencesManager>();
    EXPECT_EQ(&gamePreferences, introPreferences);
    EXPECT_EQ(&SceneContainer().Resolve<game::ISceneManager>(), introSceneManager);
    EXPECT_EQ(gamePreferences.GetLevelIndex(), 7);
    // Both views of the preferences are one object.
    EXPECT_EQ(dynamic_cast<game::IPreferencesManager*>(&gamePreferences),
              &SceneContainer().Resolve<game::IPreferencesManager>());
}

TEST_F(ProjectTest, ScenesReceiveTheThreeAnalyticsReceiversInOrder) {
    StartProject();
    engine.LoadScene(utils::SceneNames::GAME);
    Frames(1);
    const auto all = SceneContainer().ResolveAll<game::IHyperCasualAnalyticsManager>();
    // Has to be an ASSERT, since the lines below index the list up to 2.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NE(dynamic_cast<game::AnalyticsManager*>(all[0]), nullptr);
    EXPECT_NE(dynamic_cast<game::AdjustManager*>(all[1]), nullptr);
    auto* facebook = dynamic_cast<game::FacebookAnalyticsManager*>(all[2]);
    ASSERT_NE(facebook, nullptr);
    EXPECT_TRUE(facebook->IsInitialized()); // its set-up ran at start and completed a frame later
    std::ifstream events(dir.Path() / "events.jsonl");
    std::string first;
    // Only the first line counts here: the event must be the first one written. Both sides are
    // parsed, so key order and spacing in the file do not matter.
    ASSERT_TRUE(std::getline(events, first));
    EXPECT_EQ(nlohmann::json::parse(first),
              nlohmann::json::parse(R"({"service":"app_events","event":"init"})"));
}

TEST_F(ProjectTest, StartUpConfiguration) {
    // Set to another value beforehand, so that the 60 below can only come from the project's
    // set-up.
    engine.GetTime().targetFrameRate = 30;
    StartProject();
    EXPECT_EQ(engine.GetTime().targetFrameRate, 60);
    EXPECT_FALSE(input->IsMultiTouchEnabled());
    EXPECT_FALSE(engine.GetTweens().GetOptions().safeMode);
    // Compared with freshly built options: the set-up turns safe mode off but leaves the default
    // ease as the engine has it.
    EXPECT_EQ(engine.GetTweens().GetOptions().defaultEase, engine::TweenOptions{}.defaultEase);
    EXPECT_NE(engine.GetProjectContainer().TryResolve<game::IConfigManager>(), nullptr);
}

TEST_F(ProjectTest, EverySceneSeesTheOneTuningAssetUnderItsId) {
    StartProject();
    engine.LoadScene(game::IntroScene::SCENE_NAME);
    Frames(1);
    const game::Setting* inIntro = &SceneContainer().Resolve<game::Setting>("setting");
    engine.LoadScene(utils::SceneNames::GAME);
    Frames(1);
    EXPECT_EQ(&SceneContainer().Resolve<game::Setting>("setting"), inIntro);
    // A second load from the resources gives the reference value, so the test need not repeat the
    // asset's number.
    EXPECT_EQ(inIntro->triggerDamageTaken, game::Setting::Load(engine.GetResources()).triggerDamageTaken);
    EXPECT_EQ(SceneContainer().TryResolve<game::Setting>(), nullptr); // only by its id
}

TEST_F(ProjectTest, ServicesAreReachableOnlyThroughTheirInterfaces) {
    StartProject();
    auto& container = engine.GetProjectContainer();
    EXPECT_NE(container.TryResolve<game::IDebugManager>(), nullptr);
    // The concrete classes are not bound, so TryResolve gives null for them although objects of
    // these types do the work behind the interfaces.
    EXPECT_EQ(container.TryResolve<game::DebugManager>(), nullptr);
    EXPECT_EQ(container.TryResolve<game::PreferencesManager>(), nullptr);
    EXPECT_EQ(container.TryResolve<game::SceneManager>(), nullptr);
}

TEST_F(ProjectTest, TheDebugConsolesLevelCommandsStoreTheLevelAndReloadGame) {
    StartProject();
    engine.LoadScene(utils::SceneNames::GAME);
    Frames(1);
    auto& options = engine.GetProjectContainer().Resolve<game::IDebugManager>().GetDebugOptions();
    auto& preferences = engine.GetProjectContainer().Resolve<game::IHyperCasualPreferencesManager>();
    // Kept to tell the reloaded Game scene from this one, as the name stays the same.
    const int handle = engine.GetActiveScene()->GetHandle();
    options.CurrentLevelIndex = 12;
    // Takes the 12 from CurrentLevelIndex, stores it in the preferences and asks for Game again.
    // The store is immediate, but the scene changes only in the next frame, hence the pending
    // check before Frames(1).
    options.LoadLevel();
    EXPECT_EQ(preferences.GetLevelIndex(), 12);
    EXPECT_TRUE(engine.IsSceneLoadPending());
    Frames(1);
    EXPECT_NE(engine.GetActiveScene()->GetHandle(), handle);
    // Puts both the console's own field and the stored level back from 12 to 1, then asks for
    // another reload.
    options.ResetLevel();
    EXPECT_EQ(options.CurrentLevelIndex, 1);
    EXPECT_EQ(preferences.GetLevelIndex(), 1);
    EXPECT_TRUE(engine.IsSceneLoadPending());
}

TEST_F(ProjectTest, WorkFromOtherThreadsRunsOnTheMainThreadInOrder) {
    StartProject();
    auto& threads = engine.GetProjectContainer().Resolve<game::IThreadManager>();
    std::vector<int> ran;
    const auto mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value because the loop has moved on by the time the work
            // runs. The other captures are references to the test's locals, which outlive the
            // frame that runs the queue.
            threads.Enqueue([&, i] {
                ran.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
        }
    });
    // Joining first means all three items are queued before the frame starts, and that no other
    // thread is running while ran is read.
    worker.join();
    // Enqueue only stores the work; nothing runs until the main thread's next frame.
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(allOnMain);
}

TEST_F(ProjectTest, HapticsPlayThroughThePlatform) {
    StartProject();
    auto& vibration = engine.GetProjectContainer().Resolve<game::IVibrationManager>();
    EXPECT_TRUE(vibration.IsHapticSupported());
    vibration.Haptic(engine::HapticPreset::LightImpact);
    const auto& played = engine.GetSystem<engine::Haptics>()->GetPlayed();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].preset, engine::HapticPreset::LightImpact);
}

TEST_F(ProjectTest, TheLogDiscardsEverything) {
    StartProject();
    // Resolved before the capture begins, so output from starting the project is not mistaken for
    // the log's.
    auto& log = engine.GetProjectContainer().Resolve<game::ILogManager>();
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    log.Log("a message");
    log.Log(std::runtime_error("an error"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(ProjectTest, AProjectNeedsADataDirectory) {
    // An engine built without the fixture's directory; the set-up must refuse it with an
    // exception.
    engine::Engine noData;
    EXPECT_THROW(game::SetUpProject(noData), std::runtime_error);
}

TEST_F(ProjectTest, ABrokenStoredRecordDoesNotStopTheGame) {
    {
        // The bad record must be in the file before the project starts, because the preferences
        // are read during start-up. The inner scope closes this store first.
        engine::SettingsStore store(dir.Settings());
        // Wrong in two ways: the closing brace is missing and Coins holds a string.
        store.SetString("PreferencesData", "{\"Coins\":\"lots\"");
        store.Save();
    }
    ::testing::internal::CaptureStderr();
    StartProject();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // The message must name the key under which the unreadable text was kept, so that it can be
    // found again.
    EXPECT_NE(errors.find("PreferencesData.broken"), std::string::npos) << errors;
    engine.LoadScene(game::IntroScene::SCENE_NAME);
    Seconds(3);
    EXPECT_EQ(ActiveSceneName(), "Game");
    engine::SettingsStore onDisk(dir.Settings());
    // The main key now holds a full first-run record, while the old text survives unchanged under
    // the backup key.
    EXPECT_EQ(onDisk.GetString("PreferencesData"), FIRST_RUN);
    EXPECT_EQ(onDisk.GetString("PreferencesData.broken"), "{\"Coins\":\"lots\"");
}

TEST_F(ProjectTest, AnotherGameSceneIsNotReplacedByThePlaceholder) {
    bool built = false;
    // Registered before StartProject, so the set-up finds a Game scene already there and has to
    // leave it in place. If it were replaced, the load below would never set built.
    engine.RegisterScene(utils::SceneNames::GAME, [&](engine::Scene&, engine::Container&) { built = true; });
    StartProject();
    engine.LoadScene(utils::SceneNames::GAME);
    Frames(1);
    EXPECT_TRUE(built);
}

} // namespace
} // namespace projecttest
