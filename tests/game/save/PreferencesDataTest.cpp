/*
 * Pins down the JSON text of the preferences record: its exact first-run form, a round trip of
 * changed values, and what FromJson accepts or rejects. Reading starts from first-run values and
 * overwrites only the keys it finds, but a key of the wrong type fails the whole record with a
 * RecordError.
 */
#include <gtest/gtest.h>

#include "game/save/PreferencesData.h"
#include "game/save/RecordText.h"

namespace {

using game::PreferencesData;

constexpr const char* FIRST_RUN =
    "{\"Music\":true,\"Sound\":true,\"Vibration\":true,\"LevelIndex\":1,\"Coins\":300,"
    "\"IsFirstRun\":true,\"IsShowRatePopup\":false,\"PlayCount\":0,\"AdTimeIndex\":0,"
    "\"LevelFailCounter\":0,\"DailyRewardDay\":0,\"DailyRewardStreak\":0}";

TEST(PreferencesDataTest, FirstRunRecordHasTheTenKeysInOrder) {
    EXPECT_EQ(PreferencesData{}.ToJson(), FIRST_RUN);
}

TEST(PreferencesDataTest, EveryFieldRoundTrips) {
    PreferencesData data;
    data.Music = false;
    data.Sound = false;
    data.Vibration = false;
    data.LevelIndex = 57;
    // A negative balance must survive the round trip; it is not clamped to 0.
    data.Coins = -20;
    data.IsFirstRun = false;
    data.IsShowRatePopup = true;
    // The largest 32-bit signed value.
    data.PlayCount = 2147483647;
    data.AdTimeIndex = 3;
    data.LevelFailCounter = 4;
    data.DailyRewardDay = 20456;
    data.DailyRewardStreak = 7;
    EXPECT_EQ(data.ToJson(),
              "{\"Music\":false,\"Sound\":false,\"Vibration\":false,\"LevelIndex\":57,\"Coins\":-20,"
              "\"IsFirstRun\":false,\"IsShowRatePopup\":true,\"PlayCount\":2147483647,"
              "\"AdTimeIndex\":3,\"LevelFailCounter\":4,\"DailyRewardDay\":20456,\"DailyRewardStreak\":7}");
    EXPECT_EQ(PreferencesData::FromJson(data.ToJson()), data);
}

TEST(PreferencesDataTest, AbsentKeysKeepFirstRunValuesAndUnknownKeysAreIgnored) {
    // Spaces and a nested unknown value are accepted, and 4.0 counts as the whole number 4.
    const auto data =
        PreferencesData::FromJson("{ \"Coins\" : 12, \"Extra\": [1, {}], \"LevelIndex\": 4.0 }");
    PreferencesData expected;
    expected.Coins = 12;
    expected.LevelIndex = 4;
    EXPECT_EQ(data, expected);
}

TEST(PreferencesDataTest, TextsOfTheWrongShapeAreRejected) {
    // Nothing is converted: 1 is no boolean, "300" is no number and 12.5 is not rounded.
    // 4294967296 is 2 to the power of 32 and would wrap to 0 in 32 bits, and a null is not treated
    // as an absent key.
    for (const char* bad :
         {"", "{", "[1,2]", "300", "{\"Music\":1}", "{\"Music\":\"true\"}", "{\"Coins\":\"300\"}",
          "{\"Coins\":12.5}", "{\"LevelIndex\":4294967296}", "{\"PlayCount\":null}"}) {
        EXPECT_THROW((void)PreferencesData::FromJson(bad), game::RecordError) << bad;
    }
}

} // namespace
