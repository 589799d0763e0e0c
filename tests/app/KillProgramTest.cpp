// The saves through a killed process: the autoplay player plays, buys upgrades and earns coins,
// and is killed with SIGKILL at random moments. After each kill both records must read, the
// database must open as it is, and the coins must add up: without a level ended in the run the
// balance changed by exactly the prices of the upgrades that were stored (so no upgrade was paid
// without being stored, and none stored without being paid), and it went up only in a run in which
// a level ended.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProgramProcess.h"
#include "engine/storage/SettingsStore.h"
#include "game/save/FallObjectInitialState.h"
#include "game/save/FallObjectInitialStateSaver.h"
#include "game/save/PreferencesData.h"
#include "game/save/PreferencesManager.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// Each run takes several times longer under the sanitizers; fewer kills keep the suite's time.
constexpr int PLAYERS = 5;
constexpr int KILLS_PER_PLAYER = 10;
#else
constexpr int PLAYERS = 10;
constexpr int KILLS_PER_PLAYER = 20;
#endif

// The built-in price steps of the three upgrades; the test's data folders hold no remote values.
constexpr std::int64_t BASE_PRICE = 100;
constexpr std::int64_t PRICE_STEP = 50;

// The upgrade levels of the progress record.
struct Upgrades {
    std::int64_t mass = 1;
    std::int64_t speed = 0;
    std::int64_t income = 0;
};

struct Saves {
    std::optional<game::PreferencesData> preferences;
    std::optional<Upgrades> progress;
};

// Reads both records strictly, as the game would; a record that does not read fails the test.
Saves ReadSaves(const fs::path& data, const std::string& when) {
    Saves saves;
    ::testing::internal::CaptureStderr();
    engine::SettingsStore store(engine::SettingsStore::PathIn(data));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store.GetMovedAside().has_value()) << when << ": " << errors;
    EXPECT_TRUE(store.GetKeysStartingWith("PreferencesData.").empty()) << when;
    EXPECT_TRUE(store.GetKeysStartingWith("fallObjectInitialState.").empty()) << when;
    try {
        if (store.HasKey("PreferencesData")) {
            saves.preferences = game::PreferencesData::FromJson(store.GetString("PreferencesData"));
        }
        if (store.HasKey("fallObjectInitialState")) {
            game::FallObjectInitialState progress;
            progress.ReadJson(store.GetString("fallObjectInitialState"));
            saves.progress =
                Upgrades{static_cast<std::int64_t>(progress.fakeMass),
                         static_cast<std::int64_t>(progress.speed), progress.currentIncomeCostIndex};
        }
    } catch (const std::exception& e) {
        ADD_FAILURE() << when << ": a record does not read: " << e.what();
    }
    return saves;
}

// What the upgrades bought from `before` to `after` cost at the built-in prices.
std::int64_t PriceOfUpgrades(const Upgrades& before, const Upgrades& after) {
    std::int64_t price = 0;
    for (std::int64_t mass = before.mass; mass < after.mass; ++mass) {
        price += BASE_PRICE + PRICE_STEP * (mass - 1);
    }
    for (std::int64_t speed = before.speed; speed < after.speed; ++speed) {
        price += BASE_PRICE + PRICE_STEP * speed;
    }
    for (std::int64_t income = before.income; income < after.income; ++income) {
        price += BASE_PRICE + PRICE_STEP * income;
    }
    return price;
}

TEST(KillProgram, KilledAtRandomMomentsWhileBuyingAndEarningTheSavesStayWholeAndAddUp) {
    programtest::TestFolder folder;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // Half the kills land anywhere in the first half of a level's time here (the first level's
    // set-up, the purchases before a first drop). The other half wait until the run has
    // ended a level, whatever the machine's load, and then land anywhere in the next level's time
    // (its purchases, its play, its end), so they always meet a level end and often a purchase.
    const auto start = std::chrono::steady_clock::now();
    const programtest::ProgramRun reference =
        programtest::RunProgram({"--headless", "--autoplay", "--levels", "2", "--scene", "Game", "--data-dir",
                                 (folder.Path() / "reference").string()});
    ASSERT_EQ(reference.exitCode, 0) << reference.errors;
    const auto levelMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count() /
        2);
    std::uniform_int_distribution<int> early(0, levelMs / 2);
    std::uniform_int_distribution<int> late(0, levelMs);
    int kills = 0;
    int runsWithPurchases = 0;
    int runsWithLevelEnds = 0;
    for (int player = 0; player < PLAYERS; ++player) {
        const fs::path data = folder.Path() / ("player" + std::to_string(player));
        Saves before = ReadSaves(data, "a new player");
        for (int k = 0; k < KILLS_PER_PLAYER; ++k) {
            const bool afterALevelEnd = k % 2 != 0;
            const int delayMs = afterALevelEnd ? late(random) : early(random);
            const std::string when = "seed " + std::to_string(seed) + ", player " + std::to_string(player) +
                                     ", kill " + std::to_string(k) + " after " +
                                     (afterALevelEnd ? "a level end and " : "") + std::to_string(delayMs) +
                                     " ms";
            programtest::Program program({"--headless", "--autoplay", "--levels", "1000", "--scene", "Game",
                                          "--data-dir", data.string()});
            if (afterALevelEnd) {
                ASSERT_TRUE(program.WaitForOutputLines(1)) << when << ": the run ended before a level did\n"
                                                           << program.Wait().errors;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            program.Kill(SIGKILL);
            const programtest::ProgramRun run = program.Wait();
            ASSERT_EQ(run.killedBy, SIGKILL) << when << ": the run ended by itself\n" << run.errors;
            ++kills;

            const Saves after = ReadSaves(data, when);
            ASSERT_FALSE(::testing::Test::HasFailure()) << when;
            // A record once written is never lost.
            ASSERT_TRUE(!before.preferences || after.preferences) << when;
            ASSERT_TRUE(!before.progress || after.progress) << when;
            if (!after.preferences || !after.progress) {
                continue; // killed before the first level was set up
            }
            const game::PreferencesData was = before.preferences.value_or(game::PreferencesData{});
            const Upgrades wasProgress = before.progress.value_or(Upgrades{});
            const game::PreferencesData& is = *after.preferences;
            const Upgrades& isProgress = *after.progress;

            ASSERT_GE(isProgress.mass, wasProgress.mass) << when;
            ASSERT_GE(isProgress.speed, wasProgress.speed) << when;
            ASSERT_GE(isProgress.income, wasProgress.income) << when;
            ASSERT_GE(is.LevelIndex, was.LevelIndex) << when;
            ASSERT_GE(is.PlayCount, was.PlayCount) << when;
            const std::int64_t spent = PriceOfUpgrades(wasProgress, isProgress);
            const std::int64_t earned = std::int64_t{is.Coins} - was.Coins + spent;
            const bool levelEnded = is.PlayCount > was.PlayCount;
            if (levelEnded) {
                ++runsWithLevelEnds;
                ASSERT_GE(earned, 0) << when << ": coins went " << was.Coins << " -> " << is.Coins
                                     << " with upgrades worth " << spent;
            } else {
                ASSERT_EQ(earned, 0) << when << ": coins went " << was.Coins << " -> " << is.Coins
                                     << " with upgrades worth " << spent << " and no level ended";
            }
            if (spent > 0) {
                ++runsWithPurchases;
            }
            before = after;
        }
    }
    // A last clean run opens the event log as the game does: it holds whole JSON lines only.
    const fs::path data = folder.Path() / "player0";
    const programtest::ProgramRun last =
        programtest::RunProgram({"--headless", "--frames", "1", "--data-dir", data.string()});
    EXPECT_EQ(last.exitCode, 0) << last.errors;
    std::ifstream events(data / "events.jsonl");
    int lines = 0;
    for (std::string line; std::getline(events, line); ++lines) {
        EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
    }
    EXPECT_GT(lines, 0);
    std::printf("[ kills    ] %d kills (seed %u): %d runs stored purchases, %d runs ended a level\n", kills,
                seed, runsWithPurchases, runsWithLevelEnds);
    EXPECT_EQ(kills, PLAYERS * KILLS_PER_PLAYER);
    // The kills must have met the player buying and earning, or they proved little.
    EXPECT_GE(runsWithPurchases, kills / 10);
    EXPECT_GE(runsWithLevelEnds, kills / 10);
}

// -- kills at the moments that matter ------------------------------------------------------------
//
// The player is killed just after the game has told the analytics of an action (a won level,
// while its piece rises and its popup shows; a common ball bought in the shop; a completed skin
// claimed with a video); the file must then hold everything that action earned, or, when the
// kill came between the event and its commit, nothing of it.

struct Records {
    game::PreferencesData preferences;
    std::unique_ptr<game::FallObjectInitialState> progress = std::make_unique<game::FallObjectInitialState>();
};

Records ReadRecords(const fs::path& data) {
    Records records;
    engine::SettingsStore store(engine::SettingsStore::PathIn(data));
    records.preferences = game::PreferencesData::FromJson(store.GetString(game::PreferencesManager::KEY));
    records.progress->ReadJson(store.GetString(game::FallObjectInitialStateSaver::KEY));
    store.Abandon();
    return records;
}

void WriteRecords(const fs::path& data, const Records& records) {
    engine::SettingsStore store(engine::SettingsStore::PathIn(data));
    store.SetString(game::PreferencesManager::KEY, records.preferences.ToJson());
    store.SetString(game::FallObjectInitialStateSaver::KEY, records.progress->ToJson());
    store.Save();
}

std::size_t CountLines(const fs::path& log, const std::string& text) {
    std::ifstream in(log);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

bool Owns(const game::FallObjectInitialState& state, int id) {
    for (const auto& record : state.hasProductSaveDataList) {
        if (record.ProductId == id) {
            return true;
        }
    }
    return false;
}

struct Moment {
    const char* name;
    std::vector<std::string> arguments; // besides --headless --autoplay --data-dir
    std::function<void(Records&)> seed; // the saves the run starts from
    std::string trigger;                // the event line's text to kill after
    // Checks the file after the kill, given the saves before and the levels won and failed in the
    // run (by the event log); returns whether the action was in the file (the kill may come
    // between the event and its commit, and then nothing of it may be).
    std::function<bool(const Records& before, const Records& after, int won, int failed,
                       const std::string& when)>
        check;
};

TEST(KillProgram, KilledRightAfterAWinAShopPurchaseOrASkinClaimTheFileHoldsAllOfItOrNone) {
    programtest::TestFolder folder;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // From just after the event to well past its frame; a won level's piece rises and its popup
    // shows for a few milliseconds of a headless run's real time.
    std::uniform_int_distribution<int> delay(0, 25);
    constexpr int PAST_TUTORIALS = 3;
    const std::vector<Moment> moments = {
        {"a won level, while its piece rises and its popup shows",
         {"--buy", "none"},
         [](Records& r) { r.preferences.PlayCount = PAST_TUTORIALS; },
         "\"event\":\"level_completed\"",
         [](const Records& b, const Records& a, int won, int failed, const std::string& when) {
             const int booked = a.preferences.LevelIndex - b.preferences.LevelIndex;
             EXPECT_TRUE(booked == won || booked == won - 1) << when << ": " << booked << " of " << won;
             if (booked > 0) {
                 // The next level number never without the coins, the piece and the play count.
                 EXPECT_GT(a.preferences.Coins, b.preferences.Coins) << when << ": the level's coins";
                 EXPECT_GE(a.preferences.PlayCount, b.preferences.PlayCount + booked) << when;
                 EXPECT_GE(a.progress->progressNewFallObjectSkin,
                           b.progress->progressNewFallObjectSkin + 0.1f * static_cast<float>(booked) - 1e-4f)
                     << when << ": the skin piece";
             }
             EXPECT_LE(a.preferences.PlayCount, b.preferences.PlayCount + won + failed) << when;
             return booked == won;
         }},
        {"a common ball bought in the shop",
         {"--buy", "none", "--shop"},
         [](Records& r) {
             r.preferences.PlayCount = PAST_TUTORIALS;
             r.preferences.Coins = 300; // the cheapest common ball's price
         },
         "\"type\":\"common_ball_2\"",
         [](const Records& b, const Records& a, int won, int failed, const std::string& when) {
             const bool owned = Owns(*a.progress, 2);
             EXPECT_EQ(a.progress->usedFallObjectSkinIndex, owned ? 2 : b.progress->usedFallObjectSkinIndex)
                 << when;
             if (won + failed == 0) {
                 EXPECT_EQ(a.preferences.Coins, owned ? 0 : 300) << when << ": the price, with the ball";
             }
             return owned;
         }},
        {"a completed skin claimed with a video",
         {"--buy", "none", "--ads", "finish"},
         [](Records& r) {
             r.preferences.PlayCount = PAST_TUTORIALS;
             r.progress->progressNewFallObjectSkin = 0.9f; // the next win completes skin 1
         },
         "rewarded_claim_ball_endgame_completed",
         [](const Records& b, const Records& a, int, int, const std::string& when) {
             // The skin was completed with the win, before the claim was offered.
             EXPECT_EQ(a.progress->nextFallObjectSkin, b.progress->nextFallObjectSkin + 1) << when;
             EXPECT_EQ(a.progress->lastEarnedFallObjectSkin, b.progress->nextFallObjectSkin) << when;
             int ball = -1;
             for (const auto& record : a.progress->hasProductSaveDataList) {
                 ball = record.ProductId; // the completed skin's ball, appended last
             }
             EXPECT_NE(ball, b.progress->usedFallObjectSkinIndex) << when;
             int videos = 0;
             for (const auto& record : a.progress->adWatchedProductDataList) {
                 videos += record.ProductId == ball ? record.NumberOfAdsWatched : 0;
             }
             const bool claimed = a.progress->usedFallObjectSkinIndex == ball;
             // The claim whole or not at all: the ball in use, its video counted, the mass bonus.
             EXPECT_EQ(videos, claimed ? 1 : 0) << when;
             if (claimed) {
                 EXPECT_GE(a.progress->fakeMass, b.progress->fakeMass + 5.0f) << when << ": the mass bonus";
             } else {
                 EXPECT_LT(a.progress->fakeMass, b.progress->fakeMass + 5.0f) << when;
             }
             return claimed;
         }},
    };
#if defined(__SANITIZE_ADDRESS__)
    constexpr int KILLS_PER_MOMENT = 3;
#else
    constexpr int KILLS_PER_MOMENT = 6;
#endif
    for (std::size_t m = 0; m < moments.size(); ++m) {
        const Moment& moment = moments[m];
        int kept = 0;
        for (int k = 0; k < KILLS_PER_MOMENT; ++k) {
            const fs::path data = folder.Path() / ("moment" + std::to_string(m) + "-" + std::to_string(k));
            // The first-run records, as a first level's set-up stores them, then the seed.
            const programtest::ProgramRun setUp =
                programtest::RunProgram({"--headless", "--frames", "200", "--data-dir", data.string()});
            ASSERT_EQ(setUp.exitCode, 0) << setUp.errors;
            {
                Records records = ReadRecords(data);
                moment.seed(records);
                WriteRecords(data, records);
            }
            const Records before = ReadRecords(data);
            const fs::path log = data / "events.jsonl";
            const std::size_t seen = CountLines(log, moment.trigger);
            const std::size_t won = CountLines(log, "\"event\":\"level_completed\"");
            const std::size_t failed = CountLines(log, "\"event\":\"level_failed\"");
            std::vector<std::string> arguments = {"--headless", "--autoplay", "--levels",   "100",
                                                  "--scene",    "Game",       "--data-dir", data.string()};
            arguments.insert(arguments.end(), moment.arguments.begin(), moment.arguments.end());
            programtest::Program program(arguments);
            const auto start = std::chrono::steady_clock::now();
            while (CountLines(log, moment.trigger) == seen &&
                   std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            const int delayMs = delay(random);
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            program.Kill(SIGKILL);
            const programtest::ProgramRun run = program.Wait();
            const std::string when = std::string(moment.name) + ", seed " + std::to_string(seed) + ", kill " +
                                     std::to_string(k) + " " + std::to_string(delayMs) +
                                     " ms after the event";
            ASSERT_GT(CountLines(log, moment.trigger), seen) << when << ": the moment never came\n"
                                                             << run.errors;
            ASSERT_EQ(run.killedBy, SIGKILL) << when << ": the run ended by itself\n" << run.errors;
            kept +=
                moment.check(before, ReadRecords(data),
                             static_cast<int>(CountLines(log, "\"event\":\"level_completed\"") - won),
                             static_cast<int>(CountLines(log, "\"event\":\"level_failed\"") - failed), when)
                    ? 1
                    : 0;
        }
        // Most kills come after the action's commit; they must have found it whole.
        EXPECT_GE(kept, 1) << moment.name << ", seed " << seed;
    }
}

} // namespace
