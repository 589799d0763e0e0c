// The upgrade market in the game scene: prices from the remote steps, a purchase with exactly
// enough coins and a refusal with one coin less, the video offer of a too-dear upgrade, the
// purchase's one commit of both records, and the upgrades reaching the next drop and payout.

#include <fstream>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "KeptSubscriptions.h"
#include "engine/services/AdService.h"
#include "engine/services/EventLog.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameSceneFixture.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/entities/ball/FallObject.h"
#include "game/entities/ball/FallObjectController.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/play/DesignTool.h"
#include "game/entities/play/FallAndBreakableObjectSetter.h"
#include "game/entities/play/TouchInput.h"
#include "game/save/FallObjectInitialState.h"
#include "game/save/FallObjectInitialStateSaver.h"
#include "game/signals/UpgradeMassSignal.h"
#include "game/signals/UseCoinSignal.h"
#include "game/views/GameView.h"
#include "game/views/MarketButton.h"
#include "game/views/MarketButtonController.h"

namespace projecttest {
namespace {

using game::MarketButtonController;
using Upgrade = MarketButtonController::Upgrade;

class MarketButtonControllerTest : public GameSceneFixture {
protected:
    // A player past the first play (whose market is hidden), with `coins`, on level 2.
    void Start(int coins, const std::string& prices = "50,50,50",
               engine::AdPolicy policy = engine::AdPolicy::None) {
        // The remote value is JSON inside JSON: the outer key "prices" holds a string, which
        // parses to an object whose own "prices" is the comma-separated list of steps for mass,
        // speed and income. The stream is a temporary, so the file is closed at the end of this
        // statement, before the project starts.
        std::ofstream(dir.Path() / "remote-config.json")
            << nlohmann::json{{"prices", nlohmann::json{{"prices", prices}}.dump()}}.dump();
        StartGameProject();
        // The policy and the preferences are set between the project's start and the scene's load,
        // so that the market is built from them. Changed after LoadGame, they would meet buttons
        // that are already set up.
        Ads().SetPolicy(policy);
        Preferences().SetPlayCount(3);
        Preferences().SetLevelIndex(2);
        // IncreaseCoins takes a change, not a total, so the wanted balance is reached by the
        // difference. With 300 stored and 99 wanted it adds -201.
        Preferences().IncreaseCoins(coins - Preferences().GetCoins());
        LoadGame();
    }
    engine::AdService& Ads() { return engine.GetProjectContainer().Resolve<engine::AdService>(); }
    engine::SettingsStore& Store() { return engine.GetProjectContainer().Resolve<engine::SettingsStore>(); }
    MarketButtonController& Market() { return SceneContainer().Resolve<MarketButtonController>(); }
    game::FallObjectInitialState& State() { return Scene().GetFallObjectInitialState(); }
    engine::SceneObject& Object(const char* name) {
        engine::SceneObject* object = engine.GetActiveScene()->Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    std::string TextOf(const char* name) { return Object(name).GetComponent<engine::Text>()->GetText(); }
    // Clicks the button component directly, without asking whether the card is shown or dimmed.
    // The refusal tests rely on this: the click arrives and the market itself has to turn it down.
    void Press(const char* button) { Object(button).GetComponent<engine::Button>()->Click(); }
    // Unlike Press, this goes through the touch input, so the game decides whether the point
    // belongs to a card or starts play. The frame is needed for the queued tap to be handled.
    void Tap(glm::vec2 point) {
        input->QueueTap(point);
        Frames(1);
    }
    // Until the ad service is set up and has a video ready; the market then offers it.
    void WaitForVideo() { Seconds(engine::AdService::INIT_SECONDS + engine::AdService::LOAD_SECONDS + 0.1); }
    // Ends the level at `collapse` without a drop, as the finish wait would.
    void FinishAt(int collapse) {
        auto& blocks = *Scene().GetDesignTool().GetBreakableObjectController();
        for (game::BreakableObject* block : blocks.currentBreakableObjects) {
            // Two conditions must both be met before a block is left alone: its damage has reached
            // the collapse value, and its active piece is no longer 0. A block may therefore take
            // a hit more than the number alone asks for.
            while (block->GetDamageTaken() < collapse || block->activePiece == 0.0f) {
                block->Damage();
            }
        }
        Scene().GetFallObjectController().TriggerFinish();
        // Two sixtieths of a second beyond the four seconds, so that the end of the wait does not
        // fall exactly on the last frame.
        Seconds(4.0 + 2.0 / 60.0);
    }
    nlohmann::json Stored(const char* key) { return nlohmann::json::parse(Store().GetString(key)); }
    // The analytics lines of the market so far: transactions and rewarded-video events.
    std::vector<nlohmann::json> MarketEvents() {
        // The log is read from disk, one JSON object per line. A file that does not exist gives an
        // empty list, because the first getline fails. Fields are read with defaults, so lines of
        // other kinds that lack them are passed over without an exception.
        std::vector<nlohmann::json> events;
        std::ifstream in(engine::EventLog::PathIn(dir.Path()));
        for (std::string line; std::getline(in, line);) {
            auto event = nlohmann::json::parse(line);
            const std::string name = event.value("name", "");
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a prefix test: a custom event with "rewarded_" further inside its name is left
            // out.
            if (event.value("event", "") == "transaction" ||
                (event.value("event", "") == "custom" && name.rfind("rewarded_", 0) == 0)) {
                events.push_back(std::move(event));
            }
        }
        return events;
    }
};

TEST_F(MarketButtonControllerTest, ATapBesideTheButtonsStartsPlayAndDropsABall) {
    Start(300);
    ASSERT_FALSE(Mediator().IsGameStarted());
    EXPECT_TRUE(Object("UpgradeMassButton").IsActiveInHierarchy());
    Tap(game::AutoPlayer::ChooseTapPoint(Scene()));
    EXPECT_TRUE(Mediator().IsGameStarted());
    EXPECT_EQ(BallCount(), 1.0f);
    // Play hides the buttons and the hint; later taps only drop.
    EXPECT_FALSE(Object("UpgradeMassButton").IsActiveInHierarchy());
    EXPECT_FALSE(Object("TapToPlay").IsActiveInHierarchy());
}

TEST_F(MarketButtonControllerTest, ATapOnACardIsTheCardsAndNeverStartsPlay) {
    Start(0); // every card too dear: its press does nothing
    engine::SceneObject& card = Object("UpgradeMassButton");
    // The centre of the card on screen, so the tap surely lies within it. The later tap at the
    // chosen point shows that input works and that the card alone held the first one back.
    Tap(card.GetComponent<engine::RectTransform>()->GetScreenRect().Center());
    EXPECT_FALSE(Mediator().IsGameStarted());
    EXPECT_EQ(BallCount(), 2.0f) << "no ball dropped under the card";
    Tap(game::AutoPlayer::ChooseTapPoint(Scene()));
    EXPECT_TRUE(Mediator().IsGameStarted());
}

// One row per upgrade: its card's parts, the level it starts from and the one after a purchase.
struct UpgradeCase {
    Upgrade upgrade;
    const char* button;
    const char* levelText;
    const char* priceText;
    const char* dimmed;
    std::string levelBefore;
    std::string levelAfter;
    int nextPrice; // with the steps 30, 40, 60
};

// Names the case in test output instead of printing its bytes.
void PrintTo(const UpgradeCase& c, std::ostream* out) {
    *out << c.button;
}

// Gives the number that one purchase raises by exactly 1, so that one test body fits all three
// upgrades. For income this is the cost index, not the multiplier, which moves by a tenth.
float UpgradeValue(const game::FallObjectInitialState& state, Upgrade upgrade) {
    switch (upgrade) {
    case Upgrade::Mass:
        return state.fakeMass;
    case Upgrade::Speed:
        return state.speed;
    case Upgrade::Income:
        return static_cast<float>(state.currentIncomeCostIndex);
    }
    // Reached only by a value outside the three cases; without it the function could end without
    // returning a value.
    return 0.0f;
}

// The next price is 100 plus one step, with each upgrade taking its own place in the list: 100 +
// 30 = 130 for mass, 100 + 40 = 140 for speed, 100 + 60 = 160 for income. The starting labels
// differ because mass counts from 1, speed from 0, and income shows its multiplier.
const UpgradeCase UPGRADES[] = {
    {Upgrade::Mass, "UpgradeMassButton", "MassLevelText", "MassPriceText", "MassDimmed", "1", "2", 130},
    {Upgrade::Speed, "SpeedButton", "SpeedLevelText", "SpeedPriceText", "SpeedDimmed", "0", "1", 140},
    {Upgrade::Income, "IncomeButton", "IncomeLevelText", "IncomePriceText", "IncomeDimmed", "x1.0", "x1.1",
     160},
};

class MarketUpgradeTest : public MarketButtonControllerTest,
                          public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(MarketUpgradeTest, IsBoughtWithExactlyItsPriceAndSaved) {
    {
        const UpgradeCase& c = GetParam();
        Start(100, "30,40,60");
        EXPECT_EQ(TextOf(c.priceText), "100"); // a new player's price, whatever the step
        EXPECT_EQ(TextOf(c.levelText), c.levelBefore);
        EXPECT_FALSE(Object(c.dimmed).IsActiveSelf());
        // Held as a plain number, because the scene is loaded again below and the state it came
        // from is then replaced. State() is likewise resolved anew at each use.
        const float before = UpgradeValue(State(), c.upgrade);
        Press(c.button);
        EXPECT_EQ(Preferences().GetCoins(), 0);
        EXPECT_EQ(UpgradeValue(State(), c.upgrade), before + 1.0f);
        EXPECT_EQ(TextOf(c.levelText), c.levelAfter);
        EXPECT_EQ(TextOf(c.priceText), std::to_string(c.nextPrice));
        EXPECT_TRUE(Object(c.dimmed).IsActiveSelf()); // nothing left to pay the next one
        EXPECT_EQ(Scene().GetGameView().GetCoinsText()->GetText(), "0");
        // Both records are stored: the next level reads them back.
        LoadGame();
        EXPECT_EQ(UpgradeValue(State(), c.upgrade), before + 1.0f);
        EXPECT_EQ(Preferences().GetCoins(), 0);
    }
}

TEST_P(MarketUpgradeTest, OneCoinLessRefusesThePurchaseAndChangesNothing) {
    {
        const UpgradeCase& c = GetParam();
        // The default ad policy is None, so no video can stand in for the missing coin and the
        // card has to be dimmed. The price is 100 at the first level, whatever the steps.
        Start(99);
        EXPECT_TRUE(Object(c.dimmed).IsActiveSelf());
        EXPECT_FALSE(Market().CanBuy(c.upgrade));
        const std::string stored = Store().GetString(game::FallObjectInitialStateSaver::KEY);
        // Taken after Start, since setting up the player may commit too; only the difference made
        // by the press counts.
        const long commits = Store().GetCommitCount();
        Press(c.button);
        // Gives anything the press might have put off to a later frame the time to show itself
        // before the values are compared.
        Frames(2);
        EXPECT_EQ(Preferences().GetCoins(), 99);
        EXPECT_EQ(TextOf(c.levelText), c.levelBefore);
        EXPECT_EQ(TextOf(c.priceText), "100");
        EXPECT_EQ(Store().GetString(game::FallObjectInitialStateSaver::KEY), stored);
        EXPECT_EQ(Store().GetCommitCount(), commits);
    }
}

// Names each case after its button, as in UpgradeMassButton. Test names must be unique and hold
// only letters, digits and underscores, which a new row's button has to respect.
INSTANTIATE_TEST_SUITE_P(Upgrades, MarketUpgradeTest, ::testing::ValuesIn(UPGRADES),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(MarketButtonControllerTest, APurchaseCommitsTheCoinsAndTheUpgradeTogether) {
    Start(250);
    auto& bus = SceneContainer().Resolve<engine::SignalBus>();
    std::vector<std::string> seen;
    kept.Keep(bus.Subscribe<game::UseCoinSignal>(
        std::function<void(const game::UseCoinSignal&)>([&](const game::UseCoinSignal& s) {
            // Each handler notes whether the store is inside a transaction at the moment its
            // signal arrives, so the list records both the order of the signals and whether they
            // fall within the one commit.
            seen.push_back("pay " + std::to_string(s.GetPoint()) +
                           (Store().IsInTransaction() ? " in" : " out"));
        })));
    kept.Keep(bus.Subscribe<game::UpgradeMassSignal>(
        std::function<void(const game::UpgradeMassSignal&)>([&](const game::UpgradeMassSignal&) {
            seen.push_back(std::string("mass") + (Store().IsInTransaction() ? " in" : " out"));
        })));
    const long commits = Store().GetCommitCount();
    Press("UpgradeMassButton");
    // The payment comes before the upgrade, and both arrive while the transaction is open. Two
    // separate commits would leave a moment at which only one of the records is on disk.
    EXPECT_EQ(seen, (std::vector<std::string>{"pay 100 in", "mass in"}));
    EXPECT_EQ(Store().GetCommitCount(), commits + 1);
    // The transaction goes to the analytics with the balance before and after, on level 2.
    const auto events = MarketEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "weight_button_tapped");
    EXPECT_EQ(events[0]["level"], 2);
    // The amount is the balance before the purchase, not the price: 250 before, 250 - 100 = 150
    // after.
    EXPECT_EQ(events[0]["amount"], 250);
    EXPECT_EQ(events[0]["finalAmount"], 150);
    EXPECT_EQ(events[0]["source"], "game");
    // A process killed now keeps both: the file has the payment and the upgrade.
    Store().Abandon();
    EXPECT_EQ(Stored(game::FallObjectInitialStateSaver::KEY)["fakeMass"], 2.0);
    EXPECT_EQ(Stored("PreferencesData")["Coins"], 150);
}

// Too few coins and a video ready: the card offers the upgrade for it.
struct VideoCase {
    // Granted is true only for the policy that plays the video to its end; skipping and failing
    // must look the same to the player's records.
    engine::AdPolicy policy;
    bool granted;
};

void PrintTo(const VideoCase& c, std::ostream* out) {
    *out << engine::AdService::PolicyName(c.policy) << (c.granted ? ", granted" : ", refused");
}

class MarketVideoTest : public MarketButtonControllerTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(MarketVideoTest, ATooDearUpgradeIsGrantedOncePerLevelForAFinishedVideoOnly) {
    {
        const VideoCase& c = GetParam();
        // 60 coins are below the price of 100, so the offer can come only from the video. The wait
        // that follows is needed because the ad service has none ready at the start.
        Start(60, "50,50,50", c.policy);
        WaitForVideo();
        ASSERT_TRUE(Market().IsOfferingVideo(Upgrade::Mass));
        EXPECT_TRUE(Object("MassAdArea").IsActiveSelf());
        EXPECT_FALSE(Object("MassCoinArea").IsActiveSelf());
        EXPECT_FALSE(Object("MassDimmed").IsActiveSelf());
        Press("UpgradeMassButton");
        Frames(2);
        EXPECT_EQ(Preferences().GetCoins(), 60); // a video never costs coins
        std::vector<std::string> names;
        for (const auto& event : MarketEvents()) {
            // A transaction without a name would appear here under its type, so comparing the
            // whole list also shows that no coin purchase was logged along with the video.
            names.push_back(event.value("name", event.value("type", "")) + "@" +
                            std::to_string(event.value("level", -1)));
        }
        // The start is logged in every case, the completion only when the reward is given. Both
        // carry level 2, on which Start puts the player.
        const std::vector<std::string> expected =
            c.granted ? std::vector<std::string>{"rewarded_weight_start@2", "rewarded_weight_completed@2"}
                      : std::vector<std::string>{"rewarded_weight_start@2"};
        EXPECT_EQ(names, expected);
        if (c.granted) {
            EXPECT_EQ(State().fakeMass, 2.0f);
            EXPECT_EQ(TextOf("MassLevelText"), "2");
            // Written when it happens: a process killed now keeps it.
            Store().Abandon();
            EXPECT_EQ(Stored(game::FallObjectInitialStateSaver::KEY)["fakeMass"], 2.0);
            // Used for this level: the card is dimmed, and pressing it again gives nothing.
            EXPECT_FALSE(Market().IsOfferingVideo(Upgrade::Mass));
            EXPECT_TRUE(Object("MassDimmed").IsActiveSelf());
            EXPECT_TRUE(Object("MassVideoUsed").IsActiveSelf());
            Press("UpgradeMassButton");
            Frames(2);
            EXPECT_EQ(State().fakeMass, 2.0f);
            // The other upgrades still have their own offer, once the next video has loaded.
            WaitForVideo();
            EXPECT_TRUE(Market().IsOfferingVideo(Upgrade::Speed));
            // The next level offers it again.
            LoadGame();
            WaitForVideo();
            EXPECT_TRUE(Market().IsOfferingVideo(Upgrade::Mass));
        } else {
            // A refused video does not use up the offer: the mass stays at its starting 1 and the
            // card can be pressed again on the same level.
            EXPECT_EQ(State().fakeMass, 1.0f);
            EXPECT_TRUE(Market().IsOfferingVideo(Upgrade::Mass)); // may be tried again
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Policies, MarketVideoTest,
                         ::testing::Values(VideoCase{engine::AdPolicy::Finish, true},
                                           VideoCase{engine::AdPolicy::Skip, false},
                                           VideoCase{engine::AdPolicy::Fail, false}),
                         [](const auto& info) {
                             return std::string(engine::AdService::PolicyName(info.param.policy));
                         });

TEST_F(MarketButtonControllerTest, WithoutAVideoATooDearCardIsDimmedAndItsPressDoesNothing) {
    Start(60, "50,50,50", engine::AdPolicy::None);
    // The same wait as in the video tests, so that a missing offer comes from the policy and not
    // from looking too early.
    WaitForVideo();
    EXPECT_FALSE(Market().IsOfferingVideo(Upgrade::Speed));
    EXPECT_TRUE(Object("SpeedDimmed").IsActiveSelf());
    Press("SpeedButton");
    Frames(2);
    EXPECT_EQ(State().speed, 0.0f);
    EXPECT_EQ(Preferences().GetCoins(), 60);
}

TEST_F(MarketButtonControllerTest, AVideoThatLoadsDuringPlayLeavesTheButtonsHidden) {
    Start(60, "50,50,50", engine::AdPolicy::Finish);
    // The order matters: play must have begun before the wait, so that the video becomes ready
    // while the buttons are hidden. The refresh of the cards that it may cause must not bring them
    // back.
    Tap(game::AutoPlayer::ChooseTapPoint(Scene())); // before the first video has loaded
    ASSERT_TRUE(Mediator().IsGameStarted());
    WaitForVideo();
    EXPECT_FALSE(Object("UpgradeMassButton").IsActiveSelf());
    EXPECT_FALSE(Object("SpeedButton").IsActiveSelf());
    EXPECT_FALSE(Object("IncomeButton").IsActiveSelf());
}

TEST_F(MarketButtonControllerTest, MassAndSpeedReachTheBallOfTheNextDrop) {
    Start(300);
    auto& balls = Scene().GetFallObjectController();
    const float massBefore = balls.GetMass();
    Press("UpgradeMassButton");
    Press("SpeedButton");
    // Both upgrades cost 100 at their first level: 300 - 100 - 100 = 100. The assert stops the
    // test if one was refused, as the ball's values would then mean nothing.
    ASSERT_EQ(Preferences().GetCoins(), 100);
    const game::BreakableObject& block = *Scene().GetFallAndBreakableObjectSetter().GetBreakableObject();
    // The expected mass comes from the same function with the upgraded mass of 2 and the first
    // block of the scene, which is why the ball's size can be compared exactly below. It is worked
    // out before the drop, while that block is untouched.
    const float mass = game::FallAndBreakableObjectSetter::BallMass(2.0f, 1.0f, block);
    EXPECT_GT(mass, massBefore);
    // The first drop, by a tap beside the buttons.
    Tap(game::AutoPlayer::ChooseTapPoint(Scene()));
    ASSERT_TRUE(Mediator().IsGameStarted());
    int dropped = 0;
    for (const auto& root : engine.GetActiveScene()->GetRootObjects()) {
        for (const game::FallObject* ball : root->GetComponentsInChildren<game::FallObject>(false)) {
            // Only active balls with a positive size count as dropped; others may be present in
            // the scene without having been given a mass.
            if (ball->GetSceneObject().IsActiveInHierarchy() && ball->size > 0.0f) {
                ++dropped;
                EXPECT_EQ(ball->size, mass);
                EXPECT_EQ(ball->GetSpeed(), 1.0f);
            }
        }
    }
    EXPECT_EQ(dropped, 1);
}

TEST_F(MarketButtonControllerTest, IncomeRaisesTheNextPayout) {
    Start(100);
    // Read from the loaded level, so the test keeps working when the level's multiplier changes.
    const int multiplier = Loader().GetLevel().earnCoinMultiplier;
    Press("IncomeButton");
    ASSERT_EQ(State().currentIncomeMultiplier, 1.1f);
    FinishAt(60); // a failed level pays at once
    // The purchase took all 100 coins, so the balance is the payout alone. The product is cut to a
    // whole number: with a level multiplier of 1 it is 1.1 * 60 = 66, against 60 without the
    // upgrade, which the next line rules out.
    EXPECT_EQ(Preferences().GetCoins(), static_cast<int>(1.1f * static_cast<float>(multiplier) * 60.0f));
    EXPECT_GT(Preferences().GetCoins(), multiplier * 60);
}

TEST_F(MarketButtonControllerTest, CoinsNeverGoBelowZeroOrOverflow) {
    Start(300);
    auto& bus = SceneContainer().Resolve<engine::SignalBus>();
    bus.Fire(game::UseCoinSignal(-50)); // a negative price never pays
    EXPECT_EQ(Preferences().GetCoins(), 300);
    // 500 is more than the 300 there are, and the balance stops at 0 instead of reaching -200.
    // This floor belongs to the signal's path.
    bus.Fire(game::UseCoinSignal(500));
    EXPECT_EQ(Preferences().GetCoins(), 0);
    EXPECT_EQ(Scene().GetGameView().GetCoinsText()->GetText(), "0");
    // From 0 this reaches the largest int exactly; the 100 added next would overflow, and the
    // balance has to stay where it is.
    Scene().GetGameView().SaveCoins(std::numeric_limits<int>::max());
    Scene().GetGameView().SaveCoins(100);
    EXPECT_EQ(Preferences().GetCoins(), std::numeric_limits<int>::max());
}

TEST_F(MarketButtonControllerTest, RemoteStepsOutOfRangeNeitherPayThePlayerNorOverflow) {
    Start(10, "-200,2000000000,50");
    Press("UpgradeMassButton"); // 100 at mass 1
    EXPECT_EQ(Preferences().GetCoins(), 10);
    // The levels are written straight into the record, past any purchase, so the cards know
    // nothing of them until SetMarketButtons works out prices and labels again.
    State().fakeMass = 3.0f;
    State().speed = 5.0f;
    Market().SetMarketButtons(Preferences().GetCoins());
    EXPECT_EQ(TextOf("MassPriceText"), "0"); // -200 * 2 + 100, held at 0
    // Five levels at 2000000000 each plus 100 make 10000000100, far beyond the 2147483647 that a
    // 32-bit int holds, so the price is held at that limit and stays out of reach.
    EXPECT_EQ(TextOf("SpeedPriceText"), std::to_string(std::numeric_limits<std::int32_t>::max()));
    // At a price of 0 the purchase goes through: the mass rises from 3 to 4 and the 10 coins stay.
    // The negative step gives nothing back.
    Press("UpgradeMassButton");
    EXPECT_EQ(State().fakeMass, 4.0f);
    EXPECT_EQ(Preferences().GetCoins(), 10);
    EXPECT_FALSE(Market().CanBuy(Upgrade::Speed));
}

TEST_F(MarketButtonControllerTest, IncomeLabelsHaveOneDecimalWithAPoint) {
    EXPECT_EQ(MarketButtonController::IncomeLabel(1.0f), "x1.0");
    EXPECT_EQ(MarketButtonController::IncomeLabel(1.1f), "x1.1");
    // 2.25 is exact in binary and lies midway between 2.2 and 2.3, so this fixes which way a tie
    // goes.
    EXPECT_EQ(MarketButtonController::IncomeLabel(2.25f), "x2.2");
}

TEST_F(MarketButtonControllerTest, TheFirstPlayHasNoUpgradeButtons) {
    // Start is left out on purpose: it would set the play count to 3, and this test needs a player
    // who has none yet.
    StartGameProject();
    LoadGame();
    EXPECT_FALSE(Object("UpgradeMassButton").IsActiveSelf());
    EXPECT_FALSE(Object("SpeedButton").IsActiveSelf());
    EXPECT_FALSE(Object("IncomeButton").IsActiveSelf());
}

} // namespace
} // namespace projecttest
