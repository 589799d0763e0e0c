// A purchase changes both stored records: the coins in the preferences and the upgrade in the
// progress record. A process killed at any moment must keep both changes or neither.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <string>

#include "engine/storage/SettingsStore.h"
#include "game/TestDataDir.h"
#include "game/save/FallObjectInitialStateSaver.h"
#include "game/save/PreferencesData.h"
#include "game/save/PreferencesManager.h"

namespace {

using game::FallObjectInitialState;
using game::FallObjectInitialStateSaver;
using game::PreferencesData;
using game::PreferencesManager;

constexpr int PRICE = 7;
constexpr int START_COINS = 1'000'000;

// The child's whole life: buy the speed upgrade again and again until it is killed. Nothing is
// destroyed, so no exit save runs.
// `ready` gets one byte once the first purchase is committed, so that the parent's kill always
// lands while purchases are going on, however slowly a loaded machine starts the child.
[[noreturn]] void PurchaseUntilKilled(const std::filesystem::path& settings, int ready) {
    auto* store = new engine::SettingsStore(settings);
    auto* preferences = new PreferencesManager(*store);
    auto* saver = new FallObjectInitialStateSaver(*store);
    auto* state = new FallObjectInitialState;
    saver->LoadFallObjectInitialState(*state);
    for (bool first = true;; first = false) {
        auto transaction = saver->BeginTransaction();
        preferences->IncreaseCoins(-PRICE);
        state->speed += 1.0f;
        saver->SaveFallObjectInitialState(*state);
        transaction.Commit();
        if (first) {
            const char byte = 1;
            (void)!write(ready, &byte, 1);
        }
    }
}

struct Stored {
    int coins = 0;
    int upgrades = 0;
};

Stored ReadBack(const std::filesystem::path& settings) {
    engine::SettingsStore store(settings);
    Stored stored;
    stored.coins = PreferencesData::FromJson(store.GetString(PreferencesManager::KEY)).Coins;
    FallObjectInitialState state;
    state.ReadJson(store.GetString(FallObjectInitialStateSaver::KEY));
    stored.upgrades = static_cast<int>(state.speed);
    store.Abandon();
    return stored;
}

TEST(PurchaseTransactionTest, AKillAtAnyMomentKeepsCoinsAndUpgradeInStep) {
    testing_support::TestDataDir dir;
    {
        engine::SettingsStore store(dir.Settings());
        PreferencesData start;
        start.Coins = START_COINS;
        store.SetString(PreferencesManager::KEY, start.ToJson());
        store.SetString(FallObjectInitialStateSaver::KEY, FallObjectInitialState{}.ToJson());
    }
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifetimeMicroseconds(0, 8'000);

    int roundsWithPurchases = 0;
    int lastUpgrades = 0;
    constexpr int ROUNDS = 40;
    for (int round = 0; round < ROUNDS; ++round) {
        int ready[2] = {-1, -1};
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            PurchaseUntilKilled(dir.Settings(), ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        const ssize_t got = read(ready[0], &byte, 1);
        close(ready[0]);
        ASSERT_EQ(got, 1) << "the buying child ended before its first purchase";
        usleep(static_cast<useconds_t>(lifetimeMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        const Stored stored = ReadBack(dir.Settings());
        ASSERT_EQ(stored.coins + PRICE * stored.upgrades, START_COINS)
            << "round " << round << ": " << stored.coins << " coins with " << stored.upgrades << " upgrades";
        ASSERT_GE(stored.upgrades, lastUpgrades) << "a committed purchase was lost";
        roundsWithPurchases += stored.upgrades > lastUpgrades ? 1 : 0;
        lastUpgrades = stored.upgrades;
    }
    // Every kill hit a child that had committed at least one purchase.
    EXPECT_EQ(roundsWithPurchases, ROUNDS);
}

} // namespace
