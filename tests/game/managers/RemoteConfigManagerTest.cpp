/*
 * Checks how the remote config manager turns the service's values into interval and price lists, a
 * popup flag and a ball level count. The first half feeds config text straight to a service and a
 * bare manager; the second half puts the manager in a scene of the project and reads a file from
 * the data directory. A value that is missing falls back to its default silently, while a
 * malformed one falls back with a single error line, and neither affects the other keys.
 */
#include "game/managers/RemoteConfigManager.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/RemoteConfigService.h"

namespace {

using game::RemoteConfigManager;

// Holds copies of everything a test looks at, because the service and the manager live only inside
// Load.
struct Loaded {
    std::vector<float> timers;
    std::vector<std::int32_t> prices;
    bool endGamePopup = false;
    int extraBallLevelCount = 0;
    int callbacks = 0;
    std::string errors;
};

// Runs one config text through service and manager. The manager is given a pointer to the service,
// so the service is declared first and destroyed last.
Loaded Load(const std::string& fileText) {
    std::ostringstream errors;
    const auto service = engine::RemoteConfigService::FromText(fileText, "test", errors);
    RemoteConfigManager manager;
    manager.SetService(&service);
    Loaded loaded;
    // The lists are copied inside the callback rather than after Initialize. If the callback came
    // too early, or not at all, the copies would be incomplete or empty and the comparisons would
    // fail.
    manager.Initialize([&] {
        ++loaded.callbacks;
        // Both lists are complete when the callback runs.
        loaded.timers = manager.GetTimerList();
        loaded.prices = manager.GetPriceMultList();
    });
    loaded.endGamePopup = manager.CanShowEndGamePopup();
    loaded.extraBallLevelCount = manager.GetExtraBallLevelCount();
    // Taken after the last getter, so a complaint made during any of the reads above is included.
    loaded.errors = errors.str();
    return loaded;
}

const std::vector<float> DEFAULT_TIMERS{50.0f, 100.0f, 200.0f};
const std::vector<std::int32_t> DEFAULT_PRICES{50, 50, 50};

TEST(RemoteConfigManagerTest, WithoutServiceOrValuesEveryKeyHasItsDefault) {
    // No SetService call here: the manager has to work without a service, and still run its
    // callback exactly once.
    RemoteConfigManager bare;
    int callbacks = 0;
    bare.Initialize([&] { ++callbacks; });
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(bare.GetTimerList(), DEFAULT_TIMERS);
    EXPECT_EQ(bare.GetPriceMultList(), DEFAULT_PRICES);
    EXPECT_FALSE(bare.CanShowEndGamePopup());
    EXPECT_EQ(bare.GetExtraBallLevelCount(), 3);

    const Loaded empty = Load("{}");
    EXPECT_EQ(empty.timers, DEFAULT_TIMERS);
    EXPECT_EQ(empty.prices, DEFAULT_PRICES);
    EXPECT_EQ(empty.extraBallLevelCount, 3);
    EXPECT_EQ(empty.callbacks, 1);
    // A missing key is normal and must not be reported; only a malformed one is.
    EXPECT_EQ(empty.errors, "");
}

TEST(RemoteConfigManagerTest, ReadsWellFormedValues) {
    // The two lists are JSON texts inside the JSON file, hence the escaped quotes. Blanks around a
    // number and a leading plus are accepted, so " +30" gives 30. Prices may be negative and may
    // have four entries, and a single interval is enough for the timers.
    const Loaded loaded = Load(R"({"interstitial": "{\"timers\":\"30\"}",
                                   "prices": "{\"prices\":\"10, 20 ,  +30,-40\"}",
                                   "end_game_popup": true, "extra_ball_level_count": 1})");
    EXPECT_EQ(loaded.timers, std::vector<float>{30.0f});
    EXPECT_EQ(loaded.prices, (std::vector<std::int32_t>{10, 20, 30, -40}));
    EXPECT_TRUE(loaded.endGamePopup);
    EXPECT_EQ(loaded.extraBallLevelCount, 1);
    EXPECT_EQ(loaded.errors, "");
}

TEST(RemoteConfigManagerTest, BlanksAfterCommasGiveTheSameList) {
    EXPECT_EQ(Load(R"({"interstitial": "{\"timers\":\"5, 10, 15\"}"})").timers,
              Load(R"({"interstitial": "{\"timers\":\"5,10,15\"}"})").timers);
}

// Each malformed form falls back to that key's defaults alone, with one line naming the key.
TEST(RemoteConfigManagerTest, MalformedValuesFallBackToTheirKeysDefaults) {
    struct Case {
        const char* name;
        const char* file;
        const char* key;
    };
    // Some cases mark limits. The interval 86401 is one more than the 86400 seconds of a day, and
    // 99999999999 doesn't fit in 32 bits. A price list of two is too short, although two intervals
    // would be fine, and a negative interval is refused although a negative price is not. One bad
    // piece, as in "30,,60", discards the whole list instead of just that piece.
    const Case cases[] = {
        {"timers not JSON", R"({"interstitial": "timers=30"})", "interstitial"},
        {"timers member missing", R"({"interstitial": "{\"timer\":\"30\"}"})", "interstitial"},
        {"timers as array", R"({"interstitial": "{\"timers\":[30]}"})", "interstitial"},
        {"timers empty list", R"({"interstitial": "{\"timers\":\"\"}"})", "interstitial"},
        {"timers empty piece", R"({"interstitial": "{\"timers\":\"30,,60\"}"})", "interstitial"},
        {"timers fraction", R"({"interstitial": "{\"timers\":\"30.5\"}"})", "interstitial"},
        {"timers word", R"({"interstitial": "{\"timers\":\"thirty\"}"})", "interstitial"},
        {"timers trailing comma", R"({"interstitial": "{\"timers\":\"30,\"}"})", "interstitial"},
        {"timers too large", R"({"interstitial": "{\"timers\":\"99999999999\"}"})", "interstitial"},
        {"timers not a text", R"({"interstitial": 30})", "interstitial"},
        {"prices not JSON", R"({"prices": "50,50,50"})", "prices"},
        {"prices member missing", R"({"prices": "{\"price\":\"1,2,3\"}"})", "prices"},
        {"prices two entries", R"({"prices": "{\"prices\":\"10,20\"}"})", "prices"},
        {"prices word", R"({"prices": "{\"prices\":\"10,twenty,30\"}"})", "prices"},
        {"prices double sign", R"({"prices": "{\"prices\":\"10,+-20,30\"}"})", "prices"},
        {"prices inner blank", R"({"prices": "{\"prices\":\"1 0,20,30\"}"})", "prices"},
        {"popup not a bool", R"({"end_game_popup": "sometimes"})", "end_game_popup"},
        {"count fraction", R"({"extra_ball_level_count": 2.5})", "extra_ball_level_count"},
        {"count word", R"({"extra_ball_level_count": "three"})", "extra_ball_level_count"},
        {"timers negative", R"({"interstitial": "{\"timers\":\"30,-5\"}"})", "interstitial"},
        {"timers over a day", R"({"interstitial": "{\"timers\":\"86401\"}"})", "interstitial"},
        {"count negative", R"({"extra_ball_level_count": -3})", "extra_ball_level_count"},
        {"count too large", R"({"extra_ball_level_count": 1001})", "extra_ball_level_count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = Load(c.file);
        EXPECT_EQ(loaded.timers, DEFAULT_TIMERS);
        EXPECT_EQ(loaded.prices, DEFAULT_PRICES);
        EXPECT_FALSE(loaded.endGamePopup);
        EXPECT_EQ(loaded.extraBallLevelCount, 3);
        EXPECT_EQ(loaded.callbacks, 1);
        // Counting line ends proves that there is exactly one report, even though several getters
        // have run by now.
        EXPECT_EQ(std::count(loaded.errors.begin(), loaded.errors.end(), '\n'), 1) << loaded.errors;
        // The quotes belong to the search, so the key must be named as such and not merely occur
        // within another word.
        EXPECT_NE(loaded.errors.find(std::string("\"") + c.key + "\""), std::string::npos) << loaded.errors;
    }
}

TEST(RemoteConfigManagerTest, OneBadKeyLeavesTheOthersRead) {
    // The count of 0 is valid and differs from the default of 3, so it shows that zero isn't taken
    // for a missing value.
    const Loaded loaded = Load(R"({"interstitial": "{\"timers\":\"x\"}", "prices": "{\"prices\":\"1,2,3\"}",
                                   "end_game_popup": true, "extra_ball_level_count": 0})");
    EXPECT_EQ(loaded.timers, DEFAULT_TIMERS);
    EXPECT_EQ(loaded.prices, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(loaded.endGamePopup);
    EXPECT_EQ(loaded.extraBallLevelCount, 0);
}

} // namespace

// -- in a scene of the project

#include <fstream>

#include "engine/scene/Scene.h"
#include "game/ProjectFixture.h"

namespace {

using RemoteConfigInSceneTest = projecttest::ProjectFixture;

// The data directory's file reaches the scene's component from the start of the scene.
TEST_F(RemoteConfigInSceneTest, TheDataDirectorysFileHoldsFromTheScenesStart) {
    // Written before StartProject so that the config is in place when the project comes up. The
    // temporary stream closes the file at the end of the statement.
    std::ofstream(dir.Path() / "remote-config.json")
        << R"({"interstitial": "{\"timers\":\"20,40\"}", "end_game_popup": true, "extra_ball_level_count": 2})";
    StartProject();
    // Points at a component owned by the scene, so it may be used only while "R" stays loaded.
    RemoteConfigManager* manager = nullptr;
    engine.RegisterScene("R", [&manager](engine::Scene& scene, engine::Container&) {
        manager = &scene.CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
    });
    engine.LoadScene("R");
    Frames(1);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetTimerList(), (std::vector<float>{20.0f, 40.0f}));
    // The file has no prices, so the default shows up beside three values that were read.
    EXPECT_EQ(manager->GetPriceMultList(), DEFAULT_PRICES);
    EXPECT_TRUE(manager->CanShowEndGamePopup());
    EXPECT_EQ(manager->GetExtraBallLevelCount(), 2);
}

// Every level's scene reads the values again (twice: on creation and on initialisation); a bad
// value is still reported once per start.
TEST_F(RemoteConfigInSceneTest, EachMalformedValueIsReportedOncePerStart) {
    std::ofstream(dir.Path() / "remote-config.json")
        << R"({"interstitial": "{\"timers\":\"x\"}", "prices": "{\"prices\":\"1\"}", "extra_ball_level_count": -4})";
    StartProject();
    engine.RegisterScene("R", [](engine::Scene& scene, engine::Container& container) {
        auto& manager = scene.CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
        // Initialised by hand with an empty callback, which must be accepted, so that both reads
        // happen in every scene.
        manager.Initialize({});
        (void)container;
    });
    ::testing::internal::CaptureStderr();
    // Three loads with two reads each meet three bad values, which would give 18 lines if every
    // read complained. Only 3 are expected, so the memory of what was reported has to outlive the
    // scene.
    for (int level = 0; level < 3; ++level) {
        engine.LoadScene("R");
        Frames(1);
    }
    // Ends the capture before the checks, so that stderr is back to normal whatever they find.
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 3) << errors;
    for (const char* key : {"\"interstitial\"", "\"prices\"", "\"extra_ball_level_count\""}) {
        EXPECT_NE(errors.find(key), std::string::npos) << key << " in " << errors;
    }
}

} // namespace
