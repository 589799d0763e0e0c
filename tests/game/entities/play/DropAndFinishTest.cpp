/*
 * Plays a level's drops and its ending through the game's own controllers and checks what the
 * player would get. A tap is queued as input, the touch handler turns it into a ball made from the
 * template, the ball count falls, and a wait of 4 seconds leads to the finish check. That check
 * either reports a win or makes a last-chance offer, and a declined offer reports the failure. The
 * fixture records these outcomes as a count of offers and as pairs of coins and collapse
 * percentage. Blocks and widgets are built by hand, and time advances only when a test runs
 * frames.
 */
#include <gtest/gtest.h>

#include "KeptSubscriptions.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/entities/PlayFixture.h"
#include "game/entities/ball/FallObject.h"

using namespace game;

namespace {

// Adds the ball label, the progress slider and its percentage label to the play fixture and hands
// them to the controllers, so the tests can read what is displayed. The pointers refer to
// components the engine owns.
class DropTest : public playtest::PlayFixture {
protected:
    DropTest() {
        auto& panel = engine.CreateObject("LeftBallPanel");
        ballText = &engine.CreateObject("LeftBallText", &panel.GetTransform()).AddComponent<engine::Text>();
        // Wired in the constructor, so the label is in place before a test's InjectAll runs.
        controller->leftBallText = ballText;
        auto& bar = engine.CreateObject("ProgressBar");
        slider = &bar.AddComponent<engine::Slider>();
        percentage = &engine.CreateObject("ProgressText", &bar.GetTransform()).AddComponent<engine::Text>();
        progressBar->slider = slider;
        progressBar->percentage = percentage;
    }

    // Taps the screen where the world point is seen and lets the frame run.
    void TapAt(const glm::vec3& world) {
        // The world point is turned into a screen position first, so the drop is found through the
        // camera just as a finger's tap would be.
        input->QueueTap(ScreenOf(world));
        Frames(2);
    }

    // Signed, so that differences such as the count before minus one compare as plain ints.
    int Balls() const { return static_cast<int>(controller->GetBallCount()); }

    engine::Text* ballText = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* percentage = nullptr;
};

} // namespace

TEST_F(DropTest, TouchDownDropsAboveTheTappedPoint) {
    BlockSet({playtest::GridBlock("Block", 6, 4, {1.0f, 0.0f, 0.5f})});
    InjectAll();
    Frames(1);
    const glm::vec3 top{1.2f, 1.0f, 0.6f}; // on the block's top face
    TapAt(top);
    // TouchDown takes no position: it works from the tap queued before, so the frames that deliver
    // the tap have to run first.
    FallObject* dropped = touch->TouchDown(); // what the level flow does with the tap's StartGameSignal
    ASSERT_NE(dropped, nullptr);
    const glm::vec3 at = dropped->GetTransform().GetPosition();
    // The point went to the screen and back into the world, hence a tolerance instead of equality.
    EXPECT_NEAR(at.x, top.x, 0.05f);
    EXPECT_NEAR(at.z, top.z, 0.05f);
    EXPECT_GT(at.y, 4.0f) << "dropped from the template's height";
    EXPECT_TRUE(dropped->GetFalling());
    // The level starts with a single ball, and this drop has used it.
    EXPECT_EQ(Balls(), 0);
    EXPECT_EQ(ballText->GetText(), "x 0");
}

TEST_F(DropTest, RefusedDrops) {
    BlockSet({playtest::GridBlock("Block", 4, 2)});
    InjectAll();
    // The cases below share this count and depend on their order: it reads 2, 2, 1 and 0 before
    // the four taps.
    controller->IncreaseBallCountObject(); // two balls
    Frames(1);
    struct Case {
        const char* name;
        glm::vec3 point;
        bool drops;
    };
    // Beside the block, on it, on it again, on it once the balls are used up.
    for (const Case c :
         {Case{"beside the block", {4.0f, 0.0f, 4.0f}, false}, Case{"on the block", {0.0f, 0.5f, 0.0f}, true},
          Case{"on the block again", {0.2f, 0.5f, 0.2f}, true},
          Case{"no ball left", {0.0f, 0.5f, 0.0f}, false}}) {
        input->QueueTap(ScreenOf(c.point));
        Frames(1);
        // Read just before the drop, so each case checks its own change: one less for a ball, none
        // for a refusal.
        const int before = Balls();
        FallObject* ball = touch->TouchDown();
        EXPECT_EQ(ball != nullptr, c.drops) << c.name;
        EXPECT_EQ(Balls(), before - (c.drops ? 1 : 0)) << c.name;
        Frames(1);
    }
    touch->usingTutorial = true;
    // The loop used up both balls; without a new one the miss would be refused for lack of balls,
    // and the aim would not be tested.
    controller->IncreaseBallCountObject();
    input->QueueTap(ScreenOf({4.0f, 0.0f, 4.0f}));
    Frames(1);
    EXPECT_EQ(touch->TouchDown(), nullptr) << "a miss drops nothing in the tutorial either";
    EXPECT_EQ(Balls(), 1);
}

TEST_F(DropTest, BallsAfterTheFirstAreOneHeavierEach) {
    BlockSet({playtest::GridBlock("Block", 4, 2)});
    InjectAll();
    controller->IncreaseBallCountObject();
    controller->IncreaseBallCountObject();
    // Sets the first ball's mass. The balls added before it do not change where the row starts: 2,
    // 3, 4.
    controller->SetMass(2.0f);
    Frames(1);
    std::vector<float> masses;
    for (int i = 0; i < 3; ++i) {
        // The first coordinate runs -3, 0, 3, so the three balls do not start inside one another.
        masses.push_back(
            controller->TriggerFalling(-3.0f + 3.0f * static_cast<float>(i), 5.0f, ballTemplate)->size);
    }
    EXPECT_EQ(masses, (std::vector<float>{2.0f, 3.0f, 4.0f}));
}

TEST_F(DropTest, FinishCheckRuns4SecondsAfterTheLastBallOnce) {
    BreakableObjectController& set = BlockSet({playtest::GridBlock("Block", 4, 2)});
    InjectAll();
    Frames(1);
    controller->TriggerFalling(5.0f, 5.0f, ballTemplate); // the only ball, away from the block
    EXPECT_EQ(ballText->GetText(), "x 0");
    EXPECT_EQ(controller->TriggerFalling(5.0f, 5.0f, ballTemplate), nullptr) << "no ball left";
    controller->TriggerFinish(); // a second wait, as a full collapse would start
    // 3.9 seconds and then 0.2 more bracket the 4 second mark from both sides without depending on
    // the exact frame.
    Seconds(3.9f);
    EXPECT_EQ(lastChanceOffers, 0) << "not before 4 seconds";
    Seconds(0.2f);
    EXPECT_EQ(lastChanceOffers, 1) << "the untouched block is below the threshold";
    Seconds(2.0f);
    EXPECT_EQ(lastChanceOffers, 1) << "two waits, one check";
    // An offer alone must not advance the level's state; the same flag is expected to be true
    // after the win below.
    EXPECT_FALSE(state->setMassForBreakableObject);
    EXPECT_TRUE(finished.empty() && failed.empty()) << "the level flow decides after the offer";

    // An extra ball allows one more check; this time the block is broken.
    controller->IncreaseBallCountObject();
    for (BreakableObject* block : set.currentBreakableObjects) {
        // Damage has to move activePiece on by itself, or this loop would never end. It leaves
        // every block fully broken, a collapse of 100.
        while (block->activePiece < block->totalPiece) {
            block->Damage();
        }
    }
    (void)set.GetDamageTaken();
    // This drop starts the second wait; breaking the blocks alone has not run the check.
    controller->TriggerFalling(5.0f, 5.0f, ballTemplate);
    Seconds(4.1f);
    ASSERT_EQ(finished.size(), 1u);
    // The pair holds the coins first and the collapse percentage second.
    EXPECT_EQ(finished[0], (std::pair<int, int>{500, 100})) << "1.0 x 5 x 100";
    EXPECT_TRUE(finish->IsFinished());
    EXPECT_EQ(state->currentBreakableObject, 2);
    EXPECT_TRUE(state->setMassForBreakableObject);
    EXPECT_EQ(state->ballCount, 2);
}

TEST_F(DropTest, EveryDropStartsTheFinishWaitAnew) {
    BlockSet({playtest::GridBlock("Block", 4, 2)});
    InjectAll();
    Frames(1);
    // The last ball, then a ball added during the wait (a watched extra-ball video) and dropped
    // 3 seconds later: the level is judged 4 seconds after that drop, once its ball has landed.
    controller->TriggerFalling(5.0f, 5.0f, ballTemplate);
    Seconds(2.0f);
    controller->IncreaseBallCountObject();
    Seconds(1.0f);
    controller->TriggerFalling(5.0f, 5.0f, ballTemplate);
    Seconds(3.9f);
    EXPECT_EQ(lastChanceOffers, 0) << "not 4 seconds after the first drop, nor before the second's";
    Seconds(0.2f);
    EXPECT_EQ(lastChanceOffers, 1);

    // A full collapse's wait with balls left: a drop starts it anew too, and it still ends.
    controller->IncreaseBallCountObject();
    controller->IncreaseBallCountObject();
    // The wait begins here without a drop. The ball dropped 3 seconds later moves its end from 4 s
    // to 7 s, and the check runs although one of the two balls is still unused.
    controller->TriggerFinish();
    Seconds(3.0f);
    controller->TriggerFalling(5.0f, 5.0f, ballTemplate);
    Seconds(3.9f);
    EXPECT_EQ(lastChanceOffers, 1);
    Seconds(0.2f);
    EXPECT_EQ(lastChanceOffers, 2) << "one ball left, the wait from the drop ran the check";
}

TEST(ProgressBarLabel, ShowsTheWholePercentageThePopupShows) {
    // Many hundredths have no exact float: 0.29 is stored slightly below its value, and cutting
    // its product with 100 straight off could give 28. Values past 1 are not capped, so 1.2 reads
    // 120.
    for (int collapse = 0; collapse <= 120; ++collapse) {
        EXPECT_EQ(ProgressBar::Percentage(static_cast<float>(collapse) / 100.0f), collapse);
    }
    EXPECT_EQ(ProgressBar::Percentage(0.529f), 52) << "a value between two whole ones truncates";
    // A negative collapse is raised to zero.
    EXPECT_EQ(ProgressBar::Percentage(-0.5f), 0);
}

TEST_F(DropTest, FullCollapseStartsTheWaitAndTheBarFollows) {
    InjectAll();
    Frames(1);
    progressBar->UpdateSlider(0.99f);
    // Half a second lets the bar and its label arrive at the new value before they are read.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.99f);
    EXPECT_EQ(percentage->GetText(), "%99");
    // Longer than the 4 second wait, so a wait started by 0.99 would have shown itself by now.
    Seconds(5.0f);
    EXPECT_EQ(lastChanceOffers + finished.size() + failed.size(), 0u) << "0.99 starts no wait";

    BreakableObjectController& set = BlockSet({playtest::GridBlock("Block", 2, 1)});
    for (BreakableObject* block : set.currentBreakableObjects) {
        while (block->activePiece < block->totalPiece) {
            block->Damage();
        }
    }
    Frames(1);
    // GetDamageTaken counts in whole percent while the slider takes a share, hence the division; a
    // broken set gives 1.0, the value that starts the wait.
    progressBar->UpdateSlider(static_cast<float>(set.GetDamageTaken()) / 100.0f);
    Seconds(0.5f);
    EXPECT_EQ(percentage->GetText(), "%100");
    // Together with the half second above this makes 3.9 s since the bar was filled, and the next
    // step passes 4 s.
    Seconds(3.4f);
    EXPECT_TRUE(finished.empty());
    Seconds(0.2f);
    EXPECT_EQ(finished.size(), 1u) << "full collapse ends the level 4 s later with balls left";
}

TEST(FinishCoins, IncomeTimesLevelMultiplierTimesCollapseTruncated) {
    struct Case {
        float income;
        int multiplier;
        int collapse;
        int coins;
    };
    // Fractions are cut, not rounded: 1.1 x 5 x 37 = 203.5 pays 203 and 1.3 x 3 x 95 = 370.5 pays
    // 370. The income is brought to its nearest tenth before that, or 5.599997 x 10 x 100 would
    // lose a coin and pay 5599. Products beyond an int stop at its maximum, and a negative income
    // pays nothing.
    for (const Case c :
         {Case{1.0f, 5, 100, 500}, Case{1.2f, 5, 80, 480}, Case{1.1f, 5, 37, 203}, Case{1.0f, 5, 1, 5},
          Case{1.3f, 3, 95, 370}, Case{1.0f, 0, 90, 0},
          // whole tenths: x2.4 is 2.4 exactly, and a multiplier drifted by float sums is its tenth
          Case{2.4f, 24, 100, 5760}, Case{5.599997f, 10, 100, 5600},
          Case{1.0f + 0.1f + 0.1f + 0.1f, 100, 100, 13000},
          // the largest 32-bit value, never a wrapped negative
          Case{1.0f, 1'000'000, 100'000, 2147483647}, Case{100.0f, 1'000'000, 100, 2147483647},
          Case{-1.0f, 5, 100, 0}}) {
        EXPECT_EQ(FinishController::Coins(c.income, c.multiplier, c.collapse), c.coins)
            << c.income << " x " << c.multiplier << " x " << c.collapse;
    }
}

TEST_F(DropTest, WonAtTheThresholdFailedBelowWithCoinsEitherWay) {
    InjectAll();
    struct Case {
        int freedOf20;
        bool won;
        // The percentage reported, which is never below 1 here: with no piece freed it still reads
        // 1, so that failure pays 1.2 x 5 x 1 = 6 coins.
        int collapse;
    };
    // 18 of 20 pieces (90 %) is failed and still paid; 19 is exactly 95 %: won. One finish
    // check lives for one level, and a won level stays won, so the failures come first.
    for (const Case c : {Case{18, false, 90}, Case{0, false, 1}, Case{19, true, 95}, Case{20, true, 100}}) {
        // The fixture's records outlive a case, so they are emptied before each one to keep the
        // counts of one meaningful.
        finished.clear();
        failed.clear();
        lastChanceOffers = 0;
        auto& object = engine.CreateObject("Set");
        auto& set = object.AddComponent<BreakableObjectController>();
        set.setting = &setting;
        auto& block = engine.CreateObject("Block", &object.GetTransform()).AddComponent<BreakableObject>();
        // With 20 pieces each one is worth 5 %, which lets 19 land exactly on the threshold of 95
        // %.
        block.totalPiece = 20.0f;
        set.currentBreakableObjects = {&block};
        for (int i = 0; i < c.freedOf20; ++i) {
            block.Damage();
        }
        Frames(1); // the set reads its trigger on its first frame
        (void)set.GetDamageTaken();
        // The same finish check serves all the cases, so it has to be pointed at this case's set
        // before it is asked.
        finish->SetBreakableObjectController(&set);
        finish->SetEarnCoinMultiplier(5);
        state->currentIncomeMultiplier = 1.2f;
        FinishController& check = *finish;
        // Called directly, without a drop and its 4 second wait: only the verdict is under test.
        check.CheckBreakableObject();
        if (c.won) {
            ASSERT_EQ(finished.size(), 1u) << c.freedOf20;
            EXPECT_EQ(finished[0].second, c.collapse);
            // At 95 % this is 1.2 x 5 x 95 = 570 coins.
            EXPECT_EQ(finished[0].first, FinishController::Coins(1.2f, 5, c.collapse));
        } else {
            EXPECT_EQ(lastChanceOffers, 1) << c.freedOf20;
            // Below the threshold the check stops at the offer. The failure and its coins are
            // reported only by this second call.
            check.Finish(); // the offer declined
            ASSERT_EQ(failed.size(), 1u) << c.freedOf20;
            EXPECT_EQ(failed[0],
                      (std::pair<int, int>{FinishController::Coins(1.2f, 5, c.collapse), c.collapse}));
        }
    }
}

TEST_F(DropTest, TheBallCounterPunchesOnEachChangeFromItsRestSizeAndSettlesBack) {
    BlockSet({playtest::GridBlock("Block", 4, 2)});
    InjectAll();
    Frames(1);
    // A rest scale of exactly one is the reference for the whole test; a punch shows as any
    // departure from it.
    const engine::Transform& label = ballText->GetTransform();
    controller->IncreaseBallCountObject();
    Frames(5);
    EXPECT_NE(label.GetLocalScale(), glm::vec3(1.0f)) << "punching";
    controller->IncreaseBallCountObject();
    // No frame runs between the second change and this line, so the call itself must have put the
    // scale back. Starting the new punch from a half-finished one would let the label drift away
    // from its rest size.
    EXPECT_EQ(label.GetLocalScale(), glm::vec3(1.0f)) << "the running punch is completed first";
    Frames(5);
    EXPECT_NE(label.GetLocalScale(), glm::vec3(1.0f)) << "the new punch runs";
    Seconds(0.5f);
    EXPECT_EQ(label.GetLocalScale(), glm::vec3(1.0f));
    // Killing by id returns how many tweens were still alive under it; zero shows that none was
    // left behind.
    EXPECT_EQ(engine.GetTweens().KillById(FallObjectController::PUNCH), 0) << "one punch at a time, ended";
}
