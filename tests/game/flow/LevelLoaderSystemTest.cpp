// The level loader's table rules: which entry the stored level number plays, the skip of the
// entries below the restart entry after the first run, the next four levels, and the refusal of a
// table it cannot play.

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/GameSceneFixture.h"
#include "game/views/GameView.h"
#include <nlohmann/json.hpp>

#include "game/flow/Level.h"

namespace projecttest {
namespace {

// Entry e of the test tables is the real level asset e (each has its own block set).
std::string LevelPath(int entry) {
    // The number is padded to two digits, so entry 7 becomes "levels/level07.json"; that is 19
    // characters, which fits the buffer with its end mark.
    char path[32];
    std::snprintf(path, sizeof(path), "levels/level%02d.json", entry);
    return path;
}

// Builds a table with the unbroken keys 1 to `entries`. With zero entries the loop does not run
// and the table is empty, which the test of refused tables uses.
game::LevelTable Table(int entries, int restart) {
    game::LevelTable table;
    std::vector<utils::Pair<std::int32_t, std::string>> paths;
    for (int e = 1; e <= entries; ++e) {
        paths.emplace_back(e, LevelPath(e));
    }
    table.levelPathsByIndex = utils::SerializableDictionary<std::int32_t, std::string>(std::move(paths));
    table.restartLevelIndex = restart;
    // The loader's errors begin with this name, and the expected messages below rely on it.
    table.name = "test table";
    return table;
}

struct Case {
    const char* name;
    int entries;   // N
    int restart;   // R
    int stored;    // stored LevelIndex before the load
    bool firstRun; // the stored first-run flag before the load
    int entry;     // the entry played
    int shown;     // LevelIndex of the loader, and the stored number after the load
    // The entries expected as the next four levels, in order; with a single entry the same one
    // comes four times.
    std::vector<int> next;
    bool firstRunAfter;
};

game::GameSceneSettings With(game::LevelTable table) {
    game::GameSceneSettings settings;
    settings.levelTable = std::move(table);
    return settings;
}

class LevelLoaderSystemTest : public GameSceneFixture {
protected:
    // The table entry whose level `level` is (by its block set).
    int EntryOf(const game::Level& level, int entries) {
        // Loads the assets in turn and compares block sets. Zero means that none matched and
        // cannot be mistaken for an entry, since the keys start at 1.
        for (int e = 1; e <= entries; ++e) {
            if (Loader().LoadLevel(LevelPath(e)).breakableObjects == level.breakableObjects) {
                return e;
            }
        }
        return 0;
    }
};

TEST_F(LevelLoaderSystemTest, TheStoredLevelNumberChoosesTheEntryAndTheNextFour) {
    // The entries fit ((stored - 1) mod N) + 1, followed by the restart rule. Stored 11 with N =
    // 10 gives entry 1; that is below R = 2, so after the first run both entry and number move up
    // by one, to entry 2 and level 12. Stored 20 gives entry 10 and stays as it is.
    const Case cases[] = {
        {"fresh install", 10, 2, 1, true, 1, 1, {2, 3, 4, 5}, true},
        {"level 2 on the first run clears the flag", 10, 2, 2, true, 2, 2, {3, 4, 5, 6}, false},
        {"last entry: the next ones skip entry 1", 10, 2, 10, false, 10, 10, {2, 3, 4, 5}, false},
        {"the table repeats from the restart entry", 10, 2, 11, false, 2, 12, {3, 4, 5, 6}, false},
        {"second repetition", 10, 2, 21, false, 2, 22, {3, 4, 5, 6}, false},
        {"level 20 is entry 10", 10, 2, 20, false, 10, 20, {2, 3, 4, 5}, false},
        {"R = 1 skips nothing", 10, 1, 11, false, 1, 11, {2, 3, 4, 5}, false},
        {"R = 1 wraps the next levels", 10, 1, 10, false, 10, 10, {1, 2, 3, 4}, false},
        {"N = 1", 1, 1, 1, true, 1, 1, {1, 1, 1, 1}, false},
        {"N = 1 later on", 1, 1, 7, false, 1, 7, {1, 1, 1, 1}, false},
        // The restart rule at the end of the 32-bit numbers holds the number there, never wrapping.
        {"the largest level number", 10, 10, 2147483647, false, 10, 2147483647, {10, 10, 10, 10}, false},
    };
    StartProject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registering under the same name again makes the next load build the scene with this
        // case's table, while the project keeps running.
        engine.RegisterScene("Game", game::MakeGameSceneBuilder(With(Table(c.entries, c.restart))));
        // Both values are set for every case, because the load before may have changed the stored
        // number and the flag.
        Preferences().SetLevelIndex(c.stored);
        Preferences().SetIsFirstRun(c.firstRun);
        LoadGame();
        EXPECT_EQ(Loader().GetIndex(), c.entry);
        // For the largest number, 2147483647 falls on entry 7 of 10, and moving on to R = 10 would
        // add 3 and overflow; the number must stay put while the entry still becomes 10.
        EXPECT_EQ(Loader().GetLevelIndex(), c.shown);
        EXPECT_EQ(Preferences().GetLevelIndex(), c.shown);
        ASSERT_NE(Scene().GetGameView().GetLevelText(), nullptr);
        EXPECT_EQ(Scene().GetGameView().GetLevelText()->GetText(), std::to_string(c.shown))
            << "the HUD shows the number the loader settled on";
        EXPECT_EQ(EntryOf(Loader().GetLevel(), c.entries), c.entry);
        // Turned into entry numbers, so that one comparison checks how many levels there are,
        // which they are and their order.
        std::vector<int> next;
        for (const game::Level& level : Loader().GetNextLevels()) {
            next.push_back(EntryOf(level, c.entries));
        }
        EXPECT_EQ(next, c.next);
        // In these cases the flag drops once the entry played has reached the restart entry: entry
        // 1 with R = 2 keeps it, entry 2 clears it, and with R = 1 the first level already does.
        EXPECT_EQ(Preferences().IsFirstRun(), c.firstRunAfter);
    }
}

TEST_F(LevelLoaderSystemTest, PlayingTheTableThroughShowsTheNumbersOfTheExample) {
    // N = 10, R = 2 from a fresh install, every level won: levels 1 to 10 are entries 1 to 10,
    // then entry 2 is level 12, entries 2 to 10 are levels 12 to 20, entry 2 again is level 22.
    StartProject();
    engine.RegisterScene("Game", game::MakeGameSceneBuilder(With(Table(10, 2))));
    std::vector<std::pair<int, int>> played; // (shown level, entry)
    // 21 loads cover levels 1 to 10, 12 to 20 and 22 to 23, which is 10 + 9 + 2.
    for (int i = 0; i < 21; ++i) {
        LoadGame();
        played.emplace_back(Loader().GetLevelIndex(), Loader().GetIndex());
        // The load has already stored any skipped number, so the step starts from there: 11
        // becomes 12 on loading, and the next win makes it 13.
        Preferences().SetLevelIndex(Preferences().GetLevelIndex() + 1); // as a win does
    }
    std::vector<std::pair<int, int>> expected;
    for (int level = 1; level <= 10; ++level) {
        expected.emplace_back(level, level);
    }
    for (int level = 12; level <= 20; ++level) {
        // Level 12 is entry 2 and level 20 is entry 10; one round later, in the loop below, the
        // distance is 20.
        expected.emplace_back(level, level - 10);
    }
    for (int level = 22; level <= 23; ++level) {
        expected.emplace_back(level, level - 20);
    }
    EXPECT_EQ(played, expected);
}

TEST_F(LevelLoaderSystemTest, ATableItCannotPlayStopsTheLoadWithTheTableAndTheKey) {
    struct Broken {
        const char* name;
        game::LevelTable table;
        const char* message;
    };
    game::LevelTable empty = Table(0, 2);
    game::LevelTable gap = Table(3, 2);
    // Three paths, but under keys 1, 3 and 4: the count looks right and entry 1 exists, yet the
    // hole at key 2 must stop the load.
    gap.levelPathsByIndex = utils::SerializableDictionary<std::int32_t, std::string>(
        {{1, LevelPath(1)}, {3, LevelPath(3)}, {4, LevelPath(4)}});
    game::LevelTable missing = Table(1, 1);
    missing.levelPathsByIndex =
        utils::SerializableDictionary<std::int32_t, std::string>({{1, "levels/no-such-level.json"}});
    // The last message ends after the key because the rest comes from the failed asset and is not
    // fixed here.
    const Broken broken[] = {
        {"empty", empty, "test table has no levels"},
        {"missing key", gap, "test table has no entry for key 2"},
        {"no asset at the path", missing, "test table, key 1: "},
    };
    StartProject();
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.name);
        engine.RegisterScene("Game", game::MakeGameSceneBuilder(With(b.table)));
        // Stands outside the try block because the error is expected from the next frame, where
        // the requested load is carried out.
        engine.LoadScene("Game");
        try {
            Frames(1);
            ADD_FAILURE() << "the load went on";
        } catch (const std::runtime_error& e) {
            // Searches for a part of the text, so more detail around it does not break the test.
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(LevelLoaderSystemTest, PlayCountIsKeptInThePreferences) {
    StartGameProject(With(Table(2, 2)));
    LoadGame();
    EXPECT_EQ(Loader().GetPlayCount(), 0);
    Loader().IncreasePlayCount();
    Loader().IncreasePlayCount();
    EXPECT_EQ(Preferences().GetPlayCount(), 2);
    // Loading the scene again shows that the count is read back from the preferences and was not
    // just remembered by the old loader.
    LoadGame();
    EXPECT_EQ(Loader().GetPlayCount(), 2);
}

} // namespace
} // namespace projecttest

namespace projecttest {
namespace {

TEST(LevelTable, ReadsTheDesignerFormAndRefusesBrokenTablesByFileAndField) {
    // The second argument ends up in the table's name and at the front of the error texts, as the
    // checks below show.
    const auto table = game::LevelTable::FromJson(
        nlohmann::json::parse(
            R"({"restartLevelIndex": 3, "levelPathsByIndex": [{"_key": 1, "_value": "a.json"},
                                  {"_key": 2, "_value": "b.json"}]})"),
        "levels/t.json");
    EXPECT_EQ(table.restartLevelIndex, 3);
    // Fatal on a wrong count, so the lookup of key 2 is not tried on a table that may lack it.
    ASSERT_EQ(table.levelPathsByIndex.Count(), 2u);
    EXPECT_EQ(table.levelPathsByIndex.GetValue(2), "b.json");
    EXPECT_EQ(table.name, "level table levels/t.json");

    struct Broken {
        const char* json;
        const char* field;
    };
    // Each document is wrong in one place that the message must name. A number written as text is
    // refused and not converted, both for the restart entry and for a key.
    const Broken broken[] = {
        {R"([1, 2])", "must be an object"},
        {R"({"levelPathsByIndex": []})", "\"restartLevelIndex\""},
        {R"({"restartLevelIndex": "2", "levelPathsByIndex": []})", "\"restartLevelIndex\""},
        {R"({"restartLevelIndex": 2})", "\"levelPathsByIndex\" is missing"},
        {R"({"restartLevelIndex": 2, "levelPathsByIndex": [{"_key": 1}]})", "_value"},
        {R"({"restartLevelIndex": 2, "levelPathsByIndex": [{"_key": "one", "_value": "a.json"}]})", "_key"},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.json);
        try {
            (void)game::LevelTable::FromJson(nlohmann::json::parse(b.json), "levels/t.json");
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            // The message has to begin with the path, so that a designer sees which file to open;
            // the field is looked for anywhere in it.
            EXPECT_EQ(message.rfind("levels/t.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(b.field), std::string::npos) << message;
        }
    }
}

} // namespace
} // namespace projecttest
