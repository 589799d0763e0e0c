// Stored records are checked like designer files: a field outside its range is clamped with one
// line naming the record and the field, the original text is kept under a backup key, and a NUL
// byte inside a record makes it unreadable.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/storage/SettingsStore.h"
#include "game/TestDataDir.h"
#include "game/save/FallObjectInitialStateSaver.h"
#include "game/save/PreferencesManager.h"

namespace {

using game::FallObjectInitialState;
using game::FallObjectInitialStateSaver;
using game::PreferencesManager;

// Counts line ends, so a last line without a newline would not be counted.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Runs the same check for both kinds of record: store a faulty text, load it, then look at the
// report and at the file. The tests supply the loading step, since each record has its own loader.
class RecordRangeTest : public ::testing::Test {
protected:
    // Stores `text` under `key`, runs `load` with standard error captured, and checks the line and
    // the backup that another process reads from the file afterwards.
    void ExpectFixed(const char* key, const std::string& text, const std::string& field,
                     const std::function<void(engine::SettingsStore&)>& load) {
        {
            // Lives in its own block, so this store is gone before the file is opened again below.
            engine::SettingsStore store(dir.Settings());
            store.SetString(key, text);
            store.Save();
            ::testing::internal::CaptureStderr();
            load(store);
            const std::string line = ::testing::internal::GetCapturedStderr();
            // Exactly one line is allowed, so a text passed in must hold a single fault; a second
            // report would fail the check.
            EXPECT_EQ(Lines(line), 1u) << line;
            // The quotes are part of the search, so a longer name that merely contains the key or
            // field does not match.
            EXPECT_NE(line.find("\"" + std::string(key) + "\""), std::string::npos) << line;
            EXPECT_NE(line.find("\"" + field + "\""), std::string::npos) << line;
            EXPECT_NE(line.find(std::string(key) + ".broken"), std::string::npos) << line;
        }
        engine::SettingsStore reopened(dir.Settings());
        // The backup must be the text as it was before clamping, character for character.
        EXPECT_EQ(reopened.GetString(std::string(key) + ".broken"), text);
        // The cases of a test share one directory. A backup left behind would push the next one to
        // a numbered key, and the check for ".broken" would then find the old text.
        reopened.DeleteAll();
        reopened.Save();
    }

    testing_support::TestDataDir dir;
};

TEST_F(RecordRangeTest, PreferencesOutOfRangeAreClampedNamedAndBackedUp) {
    struct Case {
        const char* stored;
        const char* field;
        // Picks the getter for the field under test, so one loop can serve all the fields.
        std::function<int(const PreferencesManager&)> get;
        int expected;
    };
    const auto level = [](const PreferencesManager& m) { return m.GetLevelIndex(); };
    const auto coins = [](const PreferencesManager& m) { return m.GetCoins(); };
    const auto plays = [](const PreferencesManager& m) { return m.GetPlayCount(); };
    const auto adIndex = [](const PreferencesManager& m) { return m.GetAdTimeIndex(); };
    const auto fails = [](const PreferencesManager& m) { return m.GetLevelFailCounter(); };
    // Each text holds only the faulty field; the absent ones take their first-run values and cause
    // no report. Limits are met from both sides where both are listed: LevelIndex 0 becomes 1, and
    // 2147483647 becomes 1000000.
    const Case cases[] = {
        {"{\"LevelIndex\":2147483647}", "LevelIndex", level, 1000000},
        {"{\"LevelIndex\":0}", "LevelIndex", level, 1},
        {"{\"Coins\":2147483647}", "Coins", coins, 1000000000},
        {"{\"Coins\":-20}", "Coins", coins, 0},
        {"{\"PlayCount\":2147483647}", "PlayCount", plays, 1000000000},
        {"{\"AdTimeIndex\":-3}", "AdTimeIndex", adIndex, 0},
        {"{\"LevelFailCounter\":2147483647}", "LevelFailCounter", fails, 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // No case expects -1, so a load that never ran cannot pass.
        int loaded = -1;
        // Capturing by reference works because ExpectFixed calls the function before it returns.
        // The value is copied out, since the manager ends with the lambda.
        ExpectFixed(PreferencesManager::KEY, c.stored, c.field, [&](engine::SettingsStore& store) {
            const PreferencesManager manager(store);
            loaded = c.get(manager);
        });
        EXPECT_EQ(loaded, c.expected);
    }
    // The stored record holds the clamped value, and reads back without a line.
    {
        engine::SettingsStore store(dir.Settings());
        // Loaded twice: the first manager clamps and reports, and its output is thrown away. Had
        // the clamped value not been stored, the second manager would report the same field again.
        store.SetString(PreferencesManager::KEY, "{\"Coins\":2147483647}");
        store.Save();
        ::testing::internal::CaptureStderr();
        { const PreferencesManager first(store); }
        (void)::testing::internal::GetCapturedStderr();
    }
    engine::SettingsStore reopened(dir.Settings());
    ::testing::internal::CaptureStderr();
    const PreferencesManager again(reopened);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(again.GetCoins(), 1000000000);
}

TEST_F(RecordRangeTest, ProgressOutOfRangeIsClampedNamedAndBackedUp) {
    struct Case {
        const char* stored;
        const char* field;
        // A predicate rather than an expected number, because the fields are ints, floats and
        // lists.
        std::function<bool(const FallObjectInitialState&)> holds;
    };
    // The large floats are chosen to be readable: 3e38 still fits a float, whose limit is about
    // 3.4e38, so it is clamped to 100000. A number such as 1e39 would be refused by ReadFloat
    // instead.
    const Case cases[] = {
        {"{\"ballCount\":2147483647}", "ballCount", [](const auto& s) { return s.ballCount == 100; }},
        {"{\"ballCount\":-4}", "ballCount", [](const auto& s) { return s.ballCount == 1; }},
        {"{\"currentIncomeMultiplier\":-50}", "currentIncomeMultiplier",
         [](const auto& s) { return s.currentIncomeMultiplier == 1.0f; }},
        {"{\"currentIncomeMultiplier\":1e9}", "currentIncomeMultiplier",
         [](const auto& s) { return s.currentIncomeMultiplier == 1000.0f; }},
        {"{\"progressNewFallObjectSkin\":1e30}", "progressNewFallObjectSkin",
         [](const auto& s) { return s.progressNewFallObjectSkin == 1.0f; }},
        {"{\"fakeMass\":3e38}", "fakeMass", [](const auto& s) { return s.fakeMass == 100000.0f; }},
        {"{\"speed\":-1}", "speed", [](const auto& s) { return s.speed == 0.0f; }},
        {"{\"currentBreakableObject\":2147483647}", "currentBreakableObject",
         [](const auto& s) { return s.currentBreakableObject == 1000000; }},
        {"{\"currentIncomeCostIndex\":-1}", "currentIncomeCostIndex",
         [](const auto& s) { return s.currentIncomeCostIndex == 0; }},
        {"{\"maxMassForBreakFromLastBreakableObject\":1e30}", "maxMassForBreakFromLastBreakableObject",
         [](const auto& s) { return s.maxMassForBreakFromLastBreakableObject == 1e7f; }},
        {"{\"massForBreakFromLastBreakableObjectList\":[1,-2,3]}",
         "massForBreakFromLastBreakableObjectList[1]",
         [](const auto& s) {
             // Only the faulty element changes, -2 to 0, and the report names it by its index; the
             // list keeps its length.
             return s.massForBreakFromLastBreakableObjectList == std::vector<float>{1.0f, 0.0f, 3.0f};
         }},
        {"{\"materialIndex\":-1}", "materialIndex", [](const auto& s) { return s.materialIndex == 0; }},
        {"{\"nextFallObjectSkin\":2147483647}", "nextFallObjectSkin",
         [](const auto& s) { return s.nextFallObjectSkin == 1000000; }},
        {"{\"lastEarnedFallObjectSkin\":-1}", "lastEarnedFallObjectSkin",
         [](const auto& s) { return s.lastEarnedFallObjectSkin == 0; }},
        {"{\"usedFallObjectSkinIndex\":-7}", "usedFallObjectSkinIndex",
         [](const auto& s) { return s.usedFallObjectSkinIndex == 0; }},
        {"{\"hasProductSaveDataList\":[{\"ProductId\":-5},{\"ProductId\":3}]}", "hasProductSaveDataList",
         [](const auto& s) {
             // An entry with an invalid ProductId is dropped, not clamped: clamping -5 would have
             // left an entry for product 0 beside 3.
             return s.hasProductSaveDataList == std::vector<game::HasProductSaveData>{{3}};
         }},
        {"{\"hasProductSaveDataList\":[{\"ProductId\":2147483647}]}", "hasProductSaveDataList",
         [](const auto& s) {
             // When the only entry is invalid, the list does not end up empty but holds product 0.
             return s.hasProductSaveDataList == std::vector<game::HasProductSaveData>{{0}};
         }},
        {"{\"adWatchedProductDataList\":[{\"ProductId\":4,\"NumberOfAdsWatched\":2147483647}]}",
         "adWatchedProductDataList[0].NumberOfAdsWatched",
         [](const auto& s) {
             // Here the ProductId is valid, so the entry stays and just its count is cut to 1000.
             return s.adWatchedProductDataList == std::vector<game::AdWatchedLegendaryProductData>{{4, 1000}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Declared outside the lambda so that the loaded values can still be checked after the
        // store is closed.
        FallObjectInitialState loaded;
        ExpectFixed(FallObjectInitialStateSaver::KEY, c.stored, c.field, [&](engine::SettingsStore& store) {
            FallObjectInitialStateSaver(store).LoadFallObjectInitialState(loaded);
            // Puts the changes into the file before ExpectFixed opens it again. The preferences
            // cases need no such call, as their manager writes on load.
            store.Save();
        });
        EXPECT_TRUE(c.holds(loaded)) << loaded.ToJson();
    }
}

// A long list is cut, and the record's stored form is written back within its ranges.
TEST_F(RecordRangeTest, AProgressListTooLongIsCutAndStoredCut) {
    std::string list = "[";
    // Five entries too many. Each is 1, a value within range, so the length is the single fault
    // and gives a single line.
    for (std::size_t i = 0; i < FallObjectInitialState::MAX_LIST + 5; ++i) {
        list += i > 0 ? ",1" : "1";
    }
    const std::string stored = "{\"massForBreakFromLastBreakableObjectList\":" + list + "]}";
    FallObjectInitialState loaded;
    ExpectFixed(FallObjectInitialStateSaver::KEY, stored, "massForBreakFromLastBreakableObjectList",
                [&](engine::SettingsStore& store) {
                    FallObjectInitialStateSaver(store).LoadFallObjectInitialState(loaded);
                    store.Save();
                });
    EXPECT_EQ(loaded.massForBreakFromLastBreakableObjectList.size(), FallObjectInitialState::MAX_LIST);
}

// The reader would stop at a NUL and take the text before it as the whole record.
TEST_F(RecordRangeTest, ANulByteMakesARecordUnreadable) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the NUL; a string built from a plain literal would end
    // there. The part before it is a complete record, so a reader that stopped at the NUL would
    // load 5 coins instead of refusing the text.
    const std::string preferences = "{\"Coins\":5}\0{\"Coins\":999999}"s;
    const std::string progress = "{\"fakeMass\":4\0,\"speed\":9}"s;
    // Each round stores one of the two records and then runs both loaders. The absent record must
    // load its defaults without a report, so the single line belongs to the stored one.
    for (const auto& [key, text] : {std::pair<const char*, std::string>{PreferencesManager::KEY, preferences},
                                    {FallObjectInitialStateSaver::KEY, progress}}) {
        SCOPED_TRACE(key);
        {
            engine::SettingsStore store(dir.Settings());
            store.SetString(key, text);
            store.Save();
            ::testing::internal::CaptureStderr();
            const PreferencesManager manager(store);
            FallObjectInitialState state;
            FallObjectInitialStateSaver(store).LoadFallObjectInitialState(state);
            store.Save();
            const std::string line = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(Lines(line), 1u) << line;
            EXPECT_NE(line.find("NUL"), std::string::npos) << line;
            // Both values are defaults, 300 coins and a mass of 1, and not the 5 or 4 that stand
            // before the NUL.
            EXPECT_EQ(manager.GetCoins(), 300);
            EXPECT_EQ(state.fakeMass, 1.0f);
        }
        engine::SettingsStore reopened(dir.Settings());
        // Compares full strings, so the backup must also keep the NUL and what follows it.
        EXPECT_EQ(reopened.GetString(std::string(key) + ".broken"), text);
        reopened.DeleteAll();
        reopened.Save();
    }
}

} // namespace
