/*
 * Follows the daily coin reward from the calendar to the screen. LocalDay turns a time into a day
 * number, OfferFor picks the streak and amount from that day and the last rewarded one, and
 * TakeOffer credits and stores the result through the preferences. The scene tests then check that
 * loading the game makes the offer and shows it in a popup. The lower tests replace the clock with
 * a variable, so days pass by assignment and the real date plays no part.
 */
#include <ctime>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "core/PopupController.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/GameSceneFixture.h"
#include "game/TestDataDir.h"
#include "game/economy/DailyReward.h"
#include "game/flow/GameScene.h"
#include "game/save/PreferencesManager.h"
#include "game/views/popups/DailyRewardPopupView.h"

using game::DailyReward;
using game::DailyRewardOffer;

namespace {

// One amount for each day of the cycle, found at streak minus one: streak 1 pays 50 and streak 7
// pays 500. The length of the list matches the seven days after which the cases below start again.
const std::vector<std::int32_t> COINS{50, 75, 100, 150, 200, 300, 500};

// Noon, local time, of the day `days` after 2027-01-03, so a time zone moves no day.
std::time_t LocalNoon(int days) {
    // The day of the month may run past the end of January, because mktime carries it over: 365
    // days on gives January 368, which is 2028-01-03.
    std::tm local{};
    local.tm_year = 2027 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 3 + days;
    local.tm_hour = 12;
    // Leaves it to mktime to find out whether daylight saving time applies, so that noon stays
    // noon on either side of a clock change.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

constexpr std::int32_t JANUARY_THIRD = 20821; // 2027-01-03 as days since 1970-01-01

} // namespace

// The second and third checks take one minute after midnight and one minute before the next. In a
// zone away from UTC one of the two falls on another UTC day, so a count of UTC days would fail
// here.
TEST(DailyRewardTest, LocalDayCountsCalendarDaysOfTheLocalClock) {
    EXPECT_EQ(DailyReward::LocalDay(LocalNoon(0)), JANUARY_THIRD);
    EXPECT_EQ(DailyReward::LocalDay(LocalNoon(0) - 11 * 3600 - 59 * 60), JANUARY_THIRD); // 00:01
    EXPECT_EQ(DailyReward::LocalDay(LocalNoon(0) + 11 * 3600 + 59 * 60), JANUARY_THIRD); // 23:59
    EXPECT_EQ(DailyReward::LocalDay(LocalNoon(1)), JANUARY_THIRD + 1);
    EXPECT_EQ(DailyReward::LocalDay(LocalNoon(365)), JANUARY_THIRD + 365);
}

// Tests the choice alone, with no storage or clock. The gap between today and the last rewarded
// day decides: one day continues the streak, more restarts it, and zero or less offers nothing.
TEST(DailyRewardTest, ConsecutiveDaysClimbTheCycleAndAnythingElseStartsItOrGivesNothing) {
    const std::int32_t day = JANUARY_THIRD;
    struct Case {
        const char* what;
        std::int32_t today, lastDay, lastStreak;
        std::optional<std::int32_t> streak; // none: nothing offered
    };
    // A last day of 0 with a streak of 0 stands for a player who was never rewarded, and starts at
    // streak 1. After streak 7 the next day gives 1, not 8, which would lie beyond the list of
    // amounts.
    const Case cases[] = {
        {"never rewarded", day, 0, 0, 1},
        {"the day after the first", day + 1, day, 1, 2},
        {"the seventh day", day + 1, day, 6, 7},
        {"after the seventh the cycle starts again", day + 1, day, 7, 1},
        {"a missed day restarts the cycle", day + 2, day, 4, 1},
        {"the same day again", day, day, 3, std::nullopt},
        {"a clock set back a day", day - 1, day, 3, std::nullopt},
        {"a clock set back a year", day - 365, day, 3, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto offer = DailyReward::OfferFor(c.today, c.lastDay, c.lastStreak, COINS);
        // Stops the test when only one side has a value, so the expected streak is read below only
        // where there is one.
        ASSERT_EQ(offer.has_value(), c.streak.has_value());
        if (offer) {
            EXPECT_EQ(offer->streak, *c.streak);
            EXPECT_EQ(offer->day, c.today);
            EXPECT_EQ(offer->coins, COINS[static_cast<std::size_t>(*c.streak - 1)]);
        }
    }
    EXPECT_FALSE(DailyReward::OfferFor(day, 0, 0, {}).has_value()) << "no amounts, no reward";
}

// Plays several runs of the game over one settings file, each building on what the run before it
// stored.
TEST(DailyRewardTest, TheOfferIsCreditedAndStoredWhenMadeAndNoDayPaysTwice) {
    const testing_support::TestDataDir dir;
    std::time_t now = LocalNoon(0);
    // Captures `now` by reference, so assigning to it between runs moves the day for the next one.
    const DailyReward::Clock clock = [&now] { return now; };
    // One run: a fresh store and manager over the same file, as a restart of the game.
    long commits = 0; // the commits of the last run's TakeOffer calls
    // A new DailyReward for each run clears its memory of having been asked, so only the file
    // carries over. The commit count is taken after the objects are built, which keeps anything
    // they commit while being set up out of the figure.
    const auto run = [&](const std::function<void(game::PreferencesManager&, DailyReward&)>& play) {
        engine::SettingsStore store(dir.Settings());
        game::PreferencesManager preferences(store);
        DailyReward reward(COINS, clock);
        const long before = store.GetCommitCount();
        play(preferences, reward);
        commits = store.GetCommitCount() - before;
        EXPECT_FALSE(store.HasPendingChanges()) << "nothing waits for a later write";
    };
    // Raising the play count after the first refusal does not bring an offer in the same run. The
    // next run gets one without setting the count again, as it is read back from the file.
    run([](game::PreferencesManager& preferences, DailyReward& reward) {
        // A start during the tutorials gets nothing, nor do its later levels.
        EXPECT_FALSE(reward.TakeOffer(preferences).has_value());
        preferences.SetPlayCount(2);
        EXPECT_FALSE(reward.TakeOffer(preferences).has_value());
        EXPECT_EQ(preferences.GetCoins(), 300);
    });
    run([](game::PreferencesManager& preferences, DailyReward& reward) {
        const auto offer = reward.TakeOffer(preferences);
        ASSERT_TRUE(offer.has_value());
        EXPECT_EQ(offer->coins, 50);
        EXPECT_FALSE(reward.TakeOffer(preferences).has_value()) << "once a run";
    });
    run([](game::PreferencesManager& preferences, DailyReward& reward) {
        // Read back from the file: credited and stamped together.
        EXPECT_EQ(preferences.GetCoins(), 300 + 50);
        EXPECT_EQ(preferences.GetDailyRewardDay(), JANUARY_THIRD);
        EXPECT_EQ(preferences.GetDailyRewardStreak(), 1);
        EXPECT_FALSE(reward.TakeOffer(preferences).has_value()) << "a second start the same day";
    });
    now = LocalNoon(1);
    run([](game::PreferencesManager& preferences, DailyReward& reward) {
        const auto offer = reward.TakeOffer(preferences);
        ASSERT_TRUE(offer.has_value());
        EXPECT_EQ(offer->streak, 2);
        EXPECT_EQ(preferences.GetCoins(), 300 + 50 + 75);
    });
    // A single commit leaves no moment at which the coins are stored without the day, which would
    // let a restart pay the same day again.
    EXPECT_EQ(commits, 1) << "the coins and the day in one commit";
    now = LocalNoon(0); // the clock set back: the day before gives nothing again
    run([](game::PreferencesManager& preferences, DailyReward& reward) {
        EXPECT_FALSE(reward.TakeOffer(preferences).has_value());
        EXPECT_EQ(preferences.GetCoins(), 300 + 50 + 75);
    });
    // The last stored day is day 1, so the gap is four days and the streak falls from 2 back to 1.
    now = LocalNoon(5); // days missed: the cycle starts again
    run([](game::PreferencesManager& preferences, DailyReward& reward) {
        const auto offer = reward.TakeOffer(preferences);
        ASSERT_TRUE(offer.has_value());
        EXPECT_EQ(offer->streak, 1);
        EXPECT_EQ(preferences.GetDailyRewardDay(), JANUARY_THIRD + 5);
    });
}

class DailyRewardSceneTest : public projecttest::GameSceneFixture {};

TEST_F(DailyRewardSceneTest, AStartAfterTheTutorialsShowsThePopupWithTheCreditedCoins) {
    // Set before the project starts, as are the other start options; the last test leaves it alone
    // and gets no reward.
    projectOptions.dailyReward = true; // as the program starts a player's run
    StartGameProject();
    Preferences().SetPlayCount(2);
    const int before = Preferences().GetCoins();
    LoadGame();
    auto& popups = SceneContainer().Resolve<game::GameScene>().GetPopupController();
    // The cast gives null when no popup is open or when another kind is, and the check below ends
    // the test in both cases.
    auto* popup = dynamic_cast<game::DailyRewardPopupView*>(popups.GetActivePopupView());
    ASSERT_NE(popup, nullptr);
    // The coins are already in the balance while the popup is still open, so closing the game
    // without collecting loses nothing.
    EXPECT_EQ(Preferences().GetCoins(), before + 50);
    EXPECT_EQ(popup->GetCoinsText()->GetText(), "+50");
    EXPECT_EQ(popup->GetDayText()->GetText(), "Day 1 of 7");
    // Collecting only closes the popup; the second that follows gives it time to go away.
    popup->OnCollectButtonClicked();
    Seconds(1.0);
    EXPECT_EQ(popups.GetActivePopupView(), nullptr);
    EXPECT_EQ(Preferences().GetCoins(), before + 50) << "collecting credits nothing more";
}

TEST_F(DailyRewardSceneTest, SetUpsWithoutTheRewardCreditNothing) {
    StartGameProject();
    Preferences().SetPlayCount(2);
    const int before = Preferences().GetCoins();
    LoadGame();
    EXPECT_EQ(Preferences().GetCoins(), before);
    // Day 0 is the value for never rewarded, so this shows that no day was stamped either.
    EXPECT_EQ(Preferences().GetDailyRewardDay(), 0);
}
