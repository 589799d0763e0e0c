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
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/ProgramProcess.h"
#include "engine/storage/SettingsStore.h"
#include "game/save/FallObjectInitialState.h"
#include "game/save/PreferencesData.h"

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

} // namespace
