// Every player action ends in one commit of everything it changed, whichever record it touched:
// after each action the settings file, read by a store of its own as the next start would read
// it, holds the whole change, and the action took exactly one commit (none for an action that
// changes no record). And an action left by an exception changes nothing, in the file or in
// memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/signals/SignalBus.h"
#include "game/StoredRecords.h"
#include "game/data/Setting.h"
#include "game/economy/shop/ShopFixture.h"
#include "game/entities/ball/FallObjectController.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/play/DesignTool.h"
#include "game/flow/GameManager.h"
#include "game/save/FallObjectInitialState.h"
#include "game/signals/CompleteSkinPiecesSignal.h"
#include "game/signals/EarnFallObjectSkinSignal.h"
#include "game/views/MarketButtonController.h"

namespace shoptest {
namespace {

using testing_support::ReadStoredRecords;
using testing_support::StoredRecords;

// Looks only at the saved record; whether the ball in the scene is unlocked is a separate flag,
// HasFallObject.
bool Owns(const game::FallObjectInitialState& state, int id) {
    return std::any_of(state.hasProductSaveDataList.begin(), state.hasProductSaveDataList.end(),
                       [id](const game::HasProductSaveData& record) { return record.ProductId == id; });
}

// Gives 0 when the product has no entry, and the last entry's number if there were several.
int Videos(const game::FallObjectInitialState& state, int id) {
    int count = 0;
    for (const auto& record : state.adWatchedProductDataList) {
        if (record.ProductId == id) {
            count = record.NumberOfAdsWatched;
        }
    }
    return count;
}

class PlayerActionCommitTest : public ShopFixture {
protected:
    // Resolved on each call and not kept, because a bus belongs to the scene that is active at
    // that moment.
    engine::SignalBus& Bus() { return SceneContainer().Resolve<engine::SignalBus>(); }
    game::FallObjectInitialState& State() { return Scene().GetFallObjectInitialState(); }
    // Damages each block until it has reached the wanted collapse, then checks the controller's
    // overall rate. The ASSERT leaves only this helper, so a calling action goes on after a
    // failure.
    void CollapseTo(int collapse) {
        auto& blocks = *Scene().GetDesignTool().GetBreakableObjectController();
        for (game::BreakableObject* block : blocks.currentBreakableObjects) {
            // Both conditions must be met: a block that has reached the damage is still hit while
            // its activePiece is 0.
            while (block->GetDamageTaken() < collapse || block->activePiece == 0.0f) {
                block->Damage();
            }
        }
        ASSERT_EQ(blocks.GetDamageTaken(), collapse); // the level's rate, as a contact works it out
    }
};

TEST_F(PlayerActionCommitTest, EachActionIsOneCommitOfAllItChangedReadBackFromTheFile) {
    // More than enough for the paid actions, which take 100, 100 and 300, so none of them can fail
    // for lack of coins.
    constexpr int COINS = 100'000;
    Start(COINS, engine::AdPolicy::Finish);
    // The unique ball's action relies on this wait; the later actions that need a video wait again
    // for themselves.
    WaitForVideo();
    struct Action {
        const char* name;
        // The actions run one after another in the same game, so each starts from what the earlier
        // ones left. Reordering them can break checks that expect a fixed value, such as the
        // income multiplier of 1.1 or a video count of 1.
        std::function<void()> act;
        // What the file must hold after the action, given what it held before.
        std::function<void(const StoredRecords& before, const StoredRecords& after)> check;
        int commits = 1;
    };
    // Read once from the tuning asset, so the check on the claimed skin follows the asset if its
    // value changes.
    const int bonus = Scene().GetSetting().addedMassForEarnNewSkin;
    const std::vector<Action> actions = {
        {"a paid weight upgrade", [&] { Scene().GetMarketButtonController().UpgradeMassButtonPressed(); },
         [](const StoredRecords& b, const StoredRecords& a) {
             EXPECT_EQ(a.progress->fakeMass, b.progress->fakeMass + 1.0f);
             // The price and the added mass sit in different records, and both must be in the file
             // after the single commit.
             EXPECT_EQ(a.preferences.Coins, b.preferences.Coins - 100);
         }},
        {"a paid income upgrade", [&] { Scene().GetMarketButtonController().IncomePressed(); },
         [](const StoredRecords& b, const StoredRecords& a) {
             EXPECT_EQ(a.progress->currentIncomeCostIndex, b.progress->currentIncomeCostIndex + 1);
             // A fixed value and not a difference, because this is the first income upgrade of the
             // run.
             EXPECT_EQ(a.progress->currentIncomeMultiplier, 1.1f);
             EXPECT_EQ(a.preferences.Coins, b.preferences.Coins - 100);
         }},
        {"a common ball bought", [&] { Shop().OnClickCommonProductUnlockButton(2); },
         [](const StoredRecords& b, const StoredRecords& a) {
             EXPECT_EQ(a.preferences.Coins, b.preferences.Coins - 300);
             EXPECT_TRUE(Owns(*a.progress, 2));
             // Buying also puts the ball into use: payment, ownership and choice make up one
             // commit.
             EXPECT_EQ(a.progress->usedFallObjectSkinIndex, 2);
         }},
        {"an owned ball chosen", [&] { Scene().GetGameManager().ChangeUsedFallObject(0); },
         [](const StoredRecords&, const StoredRecords& a) {
             EXPECT_EQ(a.progress->usedFallObjectSkinIndex, 0);
         }},
        {"a unique ball's video, which unlocks it",
         [&] {
             Shop().OnClickUniqueProductWatchAdButton(4);
             // The video's reward arrives while frames run, so they belong to the action; without
             // them the file would be read too early.
             Frames(2);
         },
         [](const StoredRecords&, const StoredRecords& a) {
             EXPECT_TRUE(Owns(*a.progress, 4));
             // For ball 4 a single video is enough, so the count and the ownership are written
             // together.
             EXPECT_EQ(Videos(*a.progress, 4), 1);
             EXPECT_EQ(a.progress->usedFallObjectSkinIndex, 4);
         }},
        {"a legendary ball's video counted",
         [&] {
             WaitForVideo();
             Shop().OnClickLegendaryProductWatchAdButton(6);
             Frames(2);
         },
         [](const StoredRecords&, const StoredRecords& a) {
             EXPECT_EQ(Videos(*a.progress, 6), 1);
             // Unlike ball 4, one video does not unlock ball 6: only the count is stored.
             EXPECT_FALSE(Owns(*a.progress, 6));
         }},
        {"a completed skin", [&] { Bus().Fire(game::CompleteSkinPiecesSignal{}); },
         [](const StoredRecords& b, const StoredRecords& a) {
             EXPECT_EQ(a.progress->nextFallObjectSkin, b.progress->nextFallObjectSkin + 1);
             // The index that was next becomes the last earned one while next moves on by one, say
             // from 0 to 1.
             EXPECT_EQ(a.progress->lastEarnedFallObjectSkin, b.progress->nextFallObjectSkin);
         }},
        {"a completed skin claimed", [&] { Bus().Fire(game::EarnFallObjectSkinSignal{}); },
         [&](const StoredRecords& b, const StoredRecords& a) {
             // The record stores a position among the earnable skins, not a ball id, so the
             // controller has to translate it before the ids can be compared.
             const int id =
                 Scene().GetFallObjectSkinController().FindEarnedSkinID(a.progress->lastEarnedFallObjectSkin);
             EXPECT_EQ(a.progress->usedFallObjectSkinIndex, id);
             EXPECT_EQ(a.progress->fakeMass, b.progress->fakeMass + static_cast<float>(bonus));
             // A claimed skin is also entered with one watched video, although no video was shown
             // for it here.
             EXPECT_EQ(Videos(*a.progress, id), 1);
         }},
        {"the extra-ball booster, which changes no record",
         [&] {
             WaitForVideo();
             Press("ExtraBallButton");
         },
         [](const StoredRecords& b, const StoredRecords& a) {
             // The extra ball must not find its way into the saved count; the 0 below says that no
             // commit happens at all.
             EXPECT_EQ(a.progress->ballCount, b.progress->ballCount);
         },
         0},
        {"a speed upgrade for a video",
         [&] {
             // Taking away exactly the current balance leaves 0. This is the first of the two
             // commits expected, and the upgrade itself is the second.
             Preferences().IncreaseCoins(-Preferences().GetCoins()); // too few coins for any card
             Scene().GetMarketButtonController().SetMarketButtons(0);
             WaitForVideo();
             Scene().GetMarketButtonController().SpeedPressed();
             Frames(2);
         },
         [](const StoredRecords& b, const StoredRecords& a) {
             EXPECT_EQ(a.progress->speed, b.progress->speed + 1.0f);
             // Still 0, so the upgrade was paid for by the video and not with coins.
             EXPECT_EQ(a.preferences.Coins, 0);
         },
         2}, // the emptied balance is a commit of its own
        {"a won level",
         [&] {
             CollapseTo(100);
             Scene().GetFallObjectController().TriggerFinish();
             // Four seconds and two frames at 60 per second, time for the end of the level to run
             // its course. However long that takes, its changes to both records must land in one
             // commit.
             Seconds(4.0 + 2.0 / 60.0);
         },
         [](const StoredRecords& b, const StoredRecords& a) {
             EXPECT_EQ(a.preferences.LevelIndex, b.preferences.LevelIndex + 1);
             EXPECT_EQ(a.preferences.PlayCount, b.preferences.PlayCount + 1);
             EXPECT_GT(a.preferences.Coins, b.preferences.Coins);
             // A win adds a tenth of the progress towards the next skin. The sum is a float, so it
             // is compared with a tolerance.
             EXPECT_FLOAT_EQ(a.progress->progressNewFallObjectSkin,
                             b.progress->progressNewFallObjectSkin + 0.1f);
             EXPECT_EQ(a.progress->ballCount, 2);
         }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        // Read afresh for each action, so a check sees only the difference made by that action.
        const StoredRecords before = ReadStoredRecords(dir.Settings());
        const long commits = Store().GetCommitCount();
        action.act();
        EXPECT_FALSE(Store().HasPendingChanges()) << "nothing waits for a later write";
        // Commits are counted as a difference, which leaves out those made at start-up and by
        // earlier actions.
        EXPECT_EQ(Store().GetCommitCount() - commits, action.commits);
        action.check(before, ReadStoredRecords(dir.Settings()));
    }
}

TEST_F(PlayerActionCommitTest, AnActionLeftByAnExceptionChangesNothingInTheFileOrInMemory) {
    Start(1000);
    const StoredRecords before = ReadStoredRecords(dir.Settings());
    // If the ball were owned from the start, the checks after the exception would prove nothing
    // about the rollback.
    ASSERT_FALSE(Ball(3).HasFallObject);
    try {
        // The saver is a temporary that is gone after this line; the transaction lives on in the
        // variable until the block is left.
        auto transaction = game::FallObjectInitialStateSaver(Store()).BeginTransaction();
        // Brings the coins to 250 for the time being; the rollback must return them to 1000.
        Scene().GetGameManager().SpendMoney(750);
        Scene().GetGameManager().EnableProductOwnership(3);
        Scene().GetGameManager().ChangeUsedFallObject(3);
        // Leaving the block destroys the transaction before the catch is entered, so the checks
        // below already see the restored state.
        throw std::runtime_error("the purchase failed half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Preferences().GetCoins(), 1000);
    EXPECT_FALSE(Owns(State(), 3));
    // The ball in the scene keeps its own flag, which must go back along with the record.
    EXPECT_FALSE(Ball(3).HasFallObject);
    EXPECT_EQ(State().usedFallObjectSkinIndex, before.progress->usedFallObjectSkinIndex);
    // Compares the ball actually in use with the record, as the two could drift apart if only the
    // store were restored.
    EXPECT_EQ(BallInUse(), before.progress->usedFallObjectSkinIndex);
    // The next, unrelated commit carries none of it.
    Scene().GetGameManager().ChangeUsedFallObject(0);
    const StoredRecords after = ReadStoredRecords(dir.Settings());
    EXPECT_EQ(after.preferences.Coins, 1000);
    EXPECT_FALSE(Owns(*after.progress, 3));
    EXPECT_EQ(after.progress->usedFallObjectSkinIndex, 0);
}

} // namespace
} // namespace shoptest
