// The end-of-level popup in the game scene: its two forms, the coin multiplier's pointer and
// claim with the ad service's results, the ways out and what the level flow does with them.

#include "game/views/popups/LevelFinishedPopupView.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "KeptSubscriptions.h"
#include "core/PopupController.h"
#include "engine/services/AdService.h"
#include "engine/services/EventLog.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameSceneFixture.h"
#include "game/StoredRecords.h"
#include "game/data/Setting.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/play/DesignTool.h"
#include "game/save/FallObjectInitialState.h"
#include "game/save/FallObjectInitialStateSaver.h"
#include "game/scenes/LevelFinishedPopupBuilder.h"
#include "game/signals/CompleteSkinPiecesSignal.h"
#include "game/signals/LoseFallObjectSkinSignal.h"
#include "game/views/GameView.h"
#include "game/views/popups/EarnSkinPopup.h"
#include "game/views/popups/LevelFailedPopupView.h"
#include "game/views/popups/MultiplierCoinController.h"

namespace projecttest {
namespace {

using engine::AdPolicy;
using game::LevelFinishedPopupView;
using game::MultiplierCoinController;

constexpr int LEVEL_ONE_COINS_PER_PERCENT = 5; // level 1's coin multiplier, a new player's income
// Long enough for the ad service to start and load a video, with a tenth of a second to spare. It
// is also used to wait for the next video after one has been shown.
constexpr double AD_READY = engine::AdService::INIT_SECONDS + engine::AdService::LOAD_SECONDS + 0.1;

// These tests open the end-of-level popup in the real game scene, either directly with chosen
// figures or by ending a level through the block and ball controllers. The ad policy decides how a
// video ends, so it is set before the level is loaded and a video is given time to load. Results
// are read from the popup's texts, the coins in memory and on disk, the event log and the scene's
// handle, which changes on every load. A load replaces the scene, so popups and blocks fetched
// before it must not be used after it.
class LevelFinishedPopupViewTest : public GameSceneFixture {
protected:
    // The game scene at level 1 with every video ending as `policy` says, a video loaded.
    void StartLevel(AdPolicy policy, bool endGamePopup = false) {
        if (endGamePopup) {
            // Written before the project starts, so that the switch is in place when it does.
            // Without the argument no file is written and the switch is off.
            std::ofstream(dir.Path() / "remote-config.json") << R"({"end_game_popup": true})";
        }
        StartGameProject();
        engine.GetSystem<engine::AdService>()->SetPolicy(policy);
        LoadGame();
        Seconds(AD_READY);
    }
    // From now on videos end as `policy` says: the level again, a video loaded.
    void UsePolicy(AdPolicy policy) {
        engine.GetSystem<engine::AdService>()->SetPolicy(policy);
        LoadGame();
        Seconds(AD_READY);
    }
    // Opens the popup as the level flow does, filled by `fill`.
    LevelFinishedPopupView& Open(const std::function<void(LevelFinishedPopupView&)>& fill) {
        return Scene().GetPopupController().ShowPopupView<LevelFinishedPopupView>(
            LevelFinishedPopupView::NAME, fill);
    }
    LevelFinishedPopupView* Active() {
        // Null both when no popup is active and when the active one is of another type.
        return dynamic_cast<LevelFinishedPopupView*>(Scene().GetPopupController().GetActivePopupView());
    }
    // Ends the level at `collapse` without a drop, as the finish wait would.
    void FinishAt(int collapse) {
        auto& blocks = *Scene().GetDesignTool().GetBreakableObjectController();
        for (game::BreakableObject* block : blocks.currentBreakableObjects) {
            // A block is damaged until it has reached `collapse` and its activePiece is no longer
            // zero. Both conditions must hold, so a block with a zero activePiece gets at least
            // one call even if its damage already reads high enough.
            while (block->GetDamageTaken() < collapse || block->activePiece == 0.0f) {
                block->Damage();
            }
        }
        // The blocks together must read exactly `collapse`, so overshooting fails here. The
        // assertion leaves only this helper, and the calling test carries on.
        ASSERT_EQ(blocks.GetDamageTaken(), collapse);
        Scene().GetFallObjectController().TriggerFinish();
        // Four seconds for the finish wait and two frames of 1/60 s, so that what follows from it
        // has happened on return.
        Seconds(4.0 + 2.0 / 60.0);
    }
    // Steps frames until the pointer is well inside `area` (a frame moves it about 7 units).
    void PointerInto(const MultiplierCoinController& block, const game::PointerArea& area) {
        for (int frame = 0; frame < 240; ++frame) {
            const float x = block.pointer->GetTransform().GetLocalPosition().x;
            // The margin of 10 keeps the pointer off the borders, where the next area's multiple
            // could apply. For an area from 0 to 100 it accepts positions between 10 and 90. With
            // steps of about 7, an area wider than 27 cannot be jumped over.
            if (x > area.min + 10.0f && x < area.max - 10.0f) {
                return;
            }
            Frames(1);
        }
        // Reached after 240 frames, four seconds of game time. It ends this helper only, so the
        // caller still goes on to its click.
        FAIL() << "the pointer never entered the area from " << area.min << " to " << area.max;
    }
    static bool Shown(const engine::Component* component) {
        // An inactive parent counts as hidden too. To ask about an object's own switch inside a
        // popup that may itself be hidden, the tests call IsActiveSelf instead.
        return component != nullptr && component->GetSceneObject().IsActiveInHierarchy();
    }
    static bool Shown(const engine::SceneObject* object) {
        return object != nullptr && object->IsActiveInHierarchy();
    }
    static const std::string& TextOf(const engine::Text* text) { return text->GetText(); }
    // The names of the analytics service's custom events and the ad service's events, in order.
    std::vector<std::string> LogEvents(const char* service) const {
        std::vector<std::string> events;
        // The log holds one JSON object per line and is read from the start on each call. The
        // result covers the whole test so far, so a test that wants only its own part subtracts an
        // earlier count.
        std::ifstream in(engine::EventLog::PathIn(dir.Path()));
        for (std::string line; std::getline(in, line);) {
            const auto parsed = nlohmann::json::parse(line);
            if (parsed.value("service", "") != service) {
                continue;
            }
            // An entry with a "name" is listed under it, and one without is listed under its
            // "event".
            events.push_back(parsed.contains("name") ? parsed["name"].get<std::string>()
                                                     : parsed["event"].get<std::string>());
        }
        return events;
    }
    static long Count(const std::vector<std::string>& events, const std::string& name) {
        return std::count(events.begin(), events.end(), name);
    }
    int SceneHandle() { return engine.GetActiveScene()->GetHandle(); }

    // Counts in `skinSignals` the skin signals the popup fires from now on.
    struct SkinSignals {
        int completed = 0;
        int lost = 0;
    };
    void CountSkinSignals() {
        // The bus comes from the scene's container, so this is called once the level has been
        // loaded, and it counts for that scene only.
        auto& bus = SceneContainer().Resolve<engine::SignalBus>();
        _skinSubscriptions.Keep(bus.Subscribe<game::CompleteSkinPiecesSignal>(
            std::function<void(const game::CompleteSkinPiecesSignal&)>(
                [this](const auto&) { ++skinSignals.completed; })));
        _skinSubscriptions.Keep(bus.Subscribe<game::LoseFallObjectSkinSignal>(
            std::function<void(const game::LoseFallObjectSkinSignal&)>(
                [this](const auto&) { ++skinSignals.lost; })));
    }
    SkinSignals skinSignals;

private:
    testing_support::KeptSubscriptions _skinSubscriptions; // goes before the counts it writes
};

TEST_F(LevelFinishedPopupViewTest, TheClaimCreditsTheCoinsOfTheAreaUnderThePointer) {
    // 40 coins over the areas 2, 3, 5, 3, 2: each area pays its own multiple after a finished
    // video, in the success and the keep-trying form in turn.
    const auto areas = game::DefaultPointerAreas();
    ASSERT_EQ(areas.size(), 5u);
    StartLevel(AdPolicy::Finish);
    bool success = true;
    // Starting with the success form, the areas alternate: first, third and fifth as a success,
    // second and fourth as keep-trying. The event counts of 3 and 2 at the end come from this.
    for (const game::PointerArea& area : areas) {
        SCOPED_TRACE(area.min);
        auto& popup = Open([success](LevelFinishedPopupView& p) {
            // The overload picks the form: with the skin's start, end and index it is the success
            // form, with coins and collapse alone the keep-trying one.
            if (success) {
                p.InitWithData(40, 80, 0.1f, 0.2f, 0);
            } else {
                p.InitWithData(40, 80);
            }
        });
        success = !success;
        Frames(1);
        MultiplierCoinController& block = *popup.multiplierCoinController;
        ASSERT_TRUE(Shown(&block));
        EXPECT_FALSE(Shown(popup.nextLevelButton));
        PointerInto(block, area);
        // In an area with multiple 3 the texts read "+120" and "CLAIM 3X".
        EXPECT_EQ(TextOf(block.coinText), "+" + std::to_string(40 * area.multiplier));
        EXPECT_EQ(TextOf(block.multiplierText), "CLAIM " + std::to_string(area.multiplier) + "X");
        const int coins = Preferences().GetCoins();
        const int scene = SceneHandle();
        // The click stops the pointer, which fixes the multiple. The coins follow only when the
        // video has ended, hence the frame before they are checked.
        block.button->Click();
        EXPECT_FALSE(block.IsPointerMoving());
        Frames(1); // the video ends at the frame's end, and a level not won is played again
        EXPECT_EQ(Preferences().GetCoins(), coins + 40 * area.multiplier);
        ASSERT_NE(SceneHandle(), scene);
        // The scene has been loaded again, so `popup` and `block` are gone. The next popup offers
        // the multiplier only if a video is ready when it opens.
        Seconds(AD_READY);
    }
    const auto analytics = LogEvents("analytics");
    EXPECT_EQ(Count(analytics, "rewarded_extra_coin_success_start"), 3);
    EXPECT_EQ(Count(analytics, "rewarded_extra_coin_success_completed"), 3);
    EXPECT_EQ(Count(analytics, "rewarded_extra_coin_keeptrying_start"), 2);
    EXPECT_EQ(Count(analytics, "rewarded_extra_coin_keeptrying_completed"), 2);
}

TEST_F(LevelFinishedPopupViewTest, ASkippedOrFailedVideoPaysNothingAndTheClaimCanBePressedAgain) {
    StartGameProject();
    for (const AdPolicy policy : {AdPolicy::Skip, AdPolicy::Fail}) {
        SCOPED_TRACE(engine::AdService::PolicyName(policy));
        UsePolicy(policy);
        // Both policies run in one project and write to one log, so each round counts from these
        // snapshots.
        const auto analyticsBefore = LogEvents("analytics");
        const auto adsBefore = LogEvents("ads");
        auto& popup = Open([](LevelFinishedPopupView& p) { p.InitWithData(40, 80); });
        MultiplierCoinController& block = *popup.multiplierCoinController;
        ASSERT_TRUE(Shown(&block));
        const int coins = Preferences().GetCoins();
        // Gives the pointer time to move before it is stopped.
        Frames(20);
        block.button->Click();
        Frames(2);
        EXPECT_EQ(Preferences().GetCoins(), coins);
        EXPECT_EQ(Active(), &popup); // still open, the pointer stopped where it was
        EXPECT_FALSE(block.IsPointerMoving());
        const float stoppedAt = block.pointer->GetTransform().GetLocalPosition().x;
        Seconds(AD_READY); // the next video loads
        // Compared exactly, because a stopped pointer must not move at all, not even while the
        // next video loads.
        EXPECT_EQ(block.pointer->GetTransform().GetLocalPosition().x, stoppedAt);
        block.button->Click();
        Frames(2);
        EXPECT_EQ(Preferences().GetCoins(), coins);
        const auto analytics = LogEvents("analytics");
        EXPECT_EQ(Count(analytics, "rewarded_extra_coin_keeptrying_start") -
                      Count(analyticsBefore, "rewarded_extra_coin_keeptrying_start"),
                  2);
        // No snapshot is needed here: neither policy finishes a video, so the count stays zero
        // over the whole log.
        EXPECT_EQ(Count(analytics, "rewarded_extra_coin_keeptrying_completed"), 0);
        EXPECT_EQ(Count(LogEvents("ads"), "show_rewarded") - Count(adsBefore, "show_rewarded"), 2);
        // The way out without a video: the plain coins.
        Seconds(MultiplierCoinController::NO_THANKS_DELAY);
        ASSERT_TRUE(Shown(block.noThanksButton));
        block.noThanksButton->Click();
        // This way out pays within the click, with no frame in between: 40 coins at a multiple of
        // 1.
        EXPECT_EQ(Preferences().GetCoins(), coins + 40);
        EXPECT_EQ(block.GetPaidMultiplier(), 1);
        Frames(1);
    }
}

TEST_F(LevelFinishedPopupViewTest, NoThanksShowsAfterThreeSecondsAndLeavesWithThePlainCoins) {
    StartLevel(AdPolicy::Finish);
    auto& popup = Open([](LevelFinishedPopupView& p) { p.InitWithData(40, 80); });
    MultiplierCoinController& block = *popup.multiplierCoinController;
    // The button is looked for a tenth of a second before the delay is up and again a tenth after,
    // which pins the delay from both sides.
    Seconds(MultiplierCoinController::NO_THANKS_DELAY - 0.1);
    EXPECT_FALSE(Shown(block.noThanksButton));
    EXPECT_TRUE(Shown(block.button));
    Seconds(0.2);
    ASSERT_TRUE(Shown(block.noThanksButton));
    const int coins = Preferences().GetCoins();
    block.noThanksButton->Click();
    EXPECT_EQ(Preferences().GetCoins(), coins + 40);
    EXPECT_FALSE(Shown(&popup));   // the whole popup is hidden at once
    block.noThanksButton->Click(); // a second press credits nothing more
    EXPECT_EQ(Preferences().GetCoins(), coins + 40);
}

TEST_F(LevelFinishedPopupViewTest, WithoutAVideoThePlainNextLevelButtonIsOffered) {
    StartLevel(AdPolicy::None);
    auto& popup = Open([](LevelFinishedPopupView& p) { p.InitWithData(40, 80); });
    // Whether a video is ready decides which way out is offered: the multiplier block or the plain
    // button, not both.
    EXPECT_FALSE(Shown(popup.multiplierCoinController));
    ASSERT_TRUE(Shown(popup.nextLevelButton));
    const int coins = Preferences().GetCoins();
    const int scene = SceneHandle();
    popup.nextLevelButton->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Preferences().GetCoins(), coins + 40);
    Frames(1);
    EXPECT_NE(SceneHandle(), scene);
    // The level was not won, so leaving the popup loads level 1 again.
    EXPECT_EQ(Loader().GetLevelIndex(), 1);
}

TEST_F(LevelFinishedPopupViewTest, TheSuccessFormCutsTheCollapseAtAHundredAndTheKeepTryingFormDoesNot) {
    StartLevel(AdPolicy::None);
    // A collapse of 120 goes into both forms: the success form shows "%100" with a full slider,
    // the keep-trying form shows "%120".
    auto& success = Open([](LevelFinishedPopupView& p) { p.InitWithData(40, 120, 0.5f, 0.75f, 0); });
    auto& keepTrying = Open([](LevelFinishedPopupView& p) { p.InitWithData(40, 120); });
    Seconds(LevelFinishedPopupView::COUNT_TIME + 0.1);
    EXPECT_EQ(TextOf(success.GetCollapseRateText()), "%100");
    EXPECT_EQ(TextOf(keepTrying.GetCollapseRateText()), "%120");
    EXPECT_EQ(TextOf(success.GetCoinsText()), "+40");
    EXPECT_TRUE(Shown(success.successfulHeader));
    EXPECT_FALSE(Shown(success.keepTryingHeader));
    EXPECT_FLOAT_EQ(success.collapseSlider->GetValue(), 1.0f);
    EXPECT_FALSE(keepTrying.IsSuccessForm());
    // IsActiveSelf reads the object's own switch, so these checks do not depend on whether the
    // second popup is itself visible behind the first.
    EXPECT_FALSE(keepTrying.skinSlider->GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(keepTrying.successfulHeader->IsActiveSelf());
    EXPECT_TRUE(keepTrying.keepTryingHeader->IsActiveSelf());
}

TEST_F(LevelFinishedPopupViewTest, TheSkinBarCountsFromTheStartProgressAndCompletesTheSkinAtNinetyNine) {
    StartLevel(AdPolicy::None);
    CountSkinSignals();

    auto& half = Open([](LevelFinishedPopupView& p) { p.InitWithData(40, 100, 0.5f, 0.75f, 0); });
    // The bar stands at the start progress as soon as the popup is filled, before a frame has run.
    EXPECT_EQ(TextOf(half.GetSkinProgressText()), "%50");
    EXPECT_FLOAT_EQ(half.skinSlider->GetValue(), 0.5f);
    Seconds(LevelFinishedPopupView::SLIDER_TIME * 0.5);
    const float midway = half.skinSlider->GetValue();
    // Halfway in time, an even run from 0.5 to 0.75 would stand at 0.625. The bounds leave room on
    // both sides and still rule out a bar that has not moved or has already arrived.
    EXPECT_GT(midway, 0.55f);
    EXPECT_LT(midway, 0.70f);
    Seconds(LevelFinishedPopupView::SLIDER_TIME * 0.5 + 0.1);
    EXPECT_EQ(TextOf(half.GetSkinProgressText()), "%75");
    EXPECT_FLOAT_EQ(half.skinSlider->GetValue(), 0.75f);
    EXPECT_EQ(skinSignals.completed, 0);
    EXPECT_EQ(skinSignals.lost, 0);

    // The bar's pictures are the skin's ball's; a complete skin with no video to claim it is let go.
    Open([](LevelFinishedPopupView& p) { p.InitWithData(40, 100, 0.9f, 0.99f, 1); });
    // Both signals have been fired by the time Open returns, with no frame run. The counts were
    // zero after the first popup, so they belong to this one: 0.99 already counts as complete,
    // where 0.75 did not.
    EXPECT_EQ(skinSignals.completed, 1);
    EXPECT_EQ(skinSignals.lost, 1);
}

TEST_F(LevelFinishedPopupViewTest, ACompletedSkinWithAVideoReadyOffersItsClaimOverThePopup) {
    StartLevel(AdPolicy::Finish);
    CountSkinSignals();
    auto& popup = Open([](LevelFinishedPopupView& p) { p.InitWithData(40, 100, 0.9f, 1.0f, 1); });
    EXPECT_EQ(skinSignals.completed, 1);
    // The only difference from the case without a video is that one is ready: the skin is offered
    // for a claim and not given up.
    EXPECT_EQ(skinSignals.lost, 0);
    ASSERT_NE(popup.earnSkinPopup, nullptr);
    EXPECT_TRUE(Shown(popup.earnSkinPopup));
    EXPECT_FALSE(Shown(popup.skinSlider));
    EXPECT_EQ(popup.earnSkinPopup->skinImage->GetSprite(), popup.skinSliderFillers[1]);
}

TEST_F(LevelFinishedPopupViewTest, TheSkinBarShowsTheBallOfTheSkinBeingCollected) {
    StartLevel(AdPolicy::None);
    auto& popup = Open([](LevelFinishedPopupView& p) { p.InitWithData(40, 100, 0.0f, 0.1f, 1); });
    ASSERT_GE(popup.skinSliderFillers.size(), 2u);
    EXPECT_EQ(popup.skinSliderFiller->GetSprite(), popup.skinSliderFillers[1]);
    EXPECT_EQ(popup.skinSliderFiller->GetColor(), popup.skinSliderFillerColours[1]);
    EXPECT_EQ(popup.skinSliderFrame->GetSprite(), popup.skinSliderFrames[1]);
    // A skin index past the pictures keeps the bar as it is rather than reading beyond them.
    const auto sprite = popup.skinSliderFiller->GetSprite();
    // The list's size is the first index past its end: with six pictures, the valid ones are 0 to
    // 5 and this passes 6.
    popup.InitWithData(40, 100, 0.1f, 0.2f, static_cast<std::int32_t>(popup.skinSliderFillers.size()));
    EXPECT_EQ(popup.skinSliderFiller->GetSprite(), sprite);
}

// The skin bar and the claim offer show and name the ball of the skin being collected, whichever
// skin that is; completing it offers that ball by name.
TEST_F(LevelFinishedPopupViewTest, TheSkinBarAndTheClaimOfferNameTheBallBeingCollected) {
    StartLevel(AdPolicy::Finish);
    for (const std::int32_t skin : {1, 2, 5}) {
        // Loading again also does away with the popup and the claim offer of the skin before.
        UsePolicy(AdPolicy::Finish); // a fresh level, its video ready
        const auto& unique = Scene().GetFallObjectSkinController().uniqueFallObjectDataList;
        // The largest skin tried is 5, so the list needs at least six entries.
        ASSERT_LT(static_cast<std::size_t>(skin), unique.size());
        // Taken after the load, since the reference points into the data of the scene's own skin
        // controller.
        const std::string& name = unique[static_cast<std::size_t>(skin)]->name;
        SCOPED_TRACE(name);
        auto& popup = Open([skin](LevelFinishedPopupView& p) { p.InitWithData(40, 100, 0.0f, 0.1f, skin); });
        ASSERT_NE(popup.skinNameText, nullptr);
        EXPECT_EQ(TextOf(popup.skinNameText), name);
        ASSERT_NE(popup.skinSliderFiller->GetSprite(), nullptr);
        EXPECT_EQ(popup.skinSliderFiller->GetSprite()->name, name) << "the ball's own icon";
        EXPECT_EQ(popup.skinSliderFrame->GetSprite()->name, name);
        // The same popup is filled a second time, now with a progress that completes the skin,
        // which brings up the claim offer.
        popup.InitWithData(40, 100, 0.9f, 1.0f, skin);
        ASSERT_TRUE(Shown(popup.earnSkinPopup));
        EXPECT_EQ(popup.earnSkinPopup->skinImage->GetSprite()->name, name);
        EXPECT_EQ(TextOf(popup.earnSkinPopup->skinName), name);
    }
}

TEST_F(LevelFinishedPopupViewTest, AFailedLevelWithTheSwitchOffShowsTheCollapseThenReloadsWithoutAPopup) {
    StartLevel(AdPolicy::Finish, false);
    const int scene = SceneHandle();
    const int coins = Preferences().GetCoins();
    const game::Setting& setting = Scene().GetSetting();
    ASSERT_TRUE(setting.showFailedCollapse);
    FinishAt(80);
    // Failing a level still pays for its collapse: 80 percent at 5 coins each is 400.
    EXPECT_EQ(Preferences().GetCoins(), coins + LEVEL_ONE_COINS_PER_PERCENT * 80);
    // The level stays for the notice: what the collapse reached and what it needed.
    EXPECT_EQ(SceneHandle(), scene);
    EXPECT_EQ(Active(), nullptr);
    const game::GameView& view = Scene().GetGameView();
    ASSERT_TRUE(Shown(view.failNotice));
    // The threshold is rounded to a whole number for the notice, so the expected text is rounded
    // the same way.
    const int needed = static_cast<int>(std::lround(setting.triggerDamageTaken));
    EXPECT_EQ(TextOf(view.failNoticeText), "80% of " + std::to_string(needed) + "%");
    Seconds(setting.failedCollapseTime + 0.1);
    EXPECT_NE(SceneHandle(), scene);
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(Loader().GetLevelIndex(), 1);
}

TEST_F(LevelFinishedPopupViewTest, AFailedLevelWithTheNoticeTunedOffReloadsAtOnce) {
    StartLevel(AdPolicy::Finish, false);
    const int scene = SceneHandle();
    // Changed after the level has loaded and before it ends, because the setting is taken from the
    // scene's container and a load would replace that scene.
    SceneContainer().Resolve<game::Setting>("setting").showFailedCollapse = false;
    FinishAt(80);
    EXPECT_NE(SceneHandle(), scene);
    EXPECT_EQ(Active(), nullptr);
}

TEST_F(LevelFinishedPopupViewTest, AFailedLevelWithTheSwitchOnOpensTheKeepTryingForm) {
    {
        StartLevel(AdPolicy::Finish, true);
        const int scene = SceneHandle();
        const int coins = Preferences().GetCoins();
        FinishAt(80);
        // Measured before the popup is touched, so it holds only what the failure itself paid. The
        // popup must show this same amount.
        const int paid = Preferences().GetCoins() - coins;
        EXPECT_EQ(paid, LEVEL_ONE_COINS_PER_PERCENT * 80); // the level's coins, at once
        LevelFinishedPopupView* popup = Active();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(SceneHandle(), scene);
        EXPECT_FALSE(popup->IsSuccessForm());
        EXPECT_TRUE(Shown(popup->keepTryingHeader));
        EXPECT_FALSE(Shown(popup->skinSlider));
        Seconds(LevelFinishedPopupView::COUNT_TIME);
        EXPECT_EQ(TextOf(popup->GetCollapseRateText()), "%80");
        EXPECT_EQ(TextOf(popup->GetCoinsText()), "+" + std::to_string(paid));
        ASSERT_TRUE(Shown(popup->multiplierCoinController));
        // Tells the block's keep-trying use from its success use, which the analytics events are
        // named after.
        EXPECT_FALSE(popup->multiplierCoinController->IsSuccess());
        // Leaving it without a video pays nothing more (the coins were paid at the failure) and
        // plays the level again at once.
        Seconds(MultiplierCoinController::NO_THANKS_DELAY);
        popup->multiplierCoinController->noThanksButton->Click();
        EXPECT_EQ(Preferences().GetCoins(), coins + paid);
        // Read back from the settings on disk, so the coins are known to be stored and not just
        // held in memory.
        EXPECT_EQ(testing_support::ReadStoredRecords(dir.Settings()).preferences.Coins, coins + paid);
        Frames(1);
        EXPECT_NE(SceneHandle(), scene);
        EXPECT_EQ(Loader().GetLevelIndex(), 1);
    }
}

TEST_F(LevelFinishedPopupViewTest,
       AWonLevelOpensTheSuccessFormWithTheSkinBarAndItsButtonGoesOnAfterTheFinishCamera) {
    StartLevel(AdPolicy::None);
    const int scene = SceneHandle();
    const int coins = Preferences().GetCoins();
    FinishAt(100);
    // The win is booked at once, before the piece rises: the next level, the coins, the piece.
    const int paid = LEVEL_ONE_COINS_PER_PERCENT * 100;
    {
        // Read from disk before the popup exists, so leaving the game during the piece's rise
        // would not lose the win.
        const auto stored = testing_support::ReadStoredRecords(dir.Settings());
        EXPECT_EQ(stored.preferences.LevelIndex, 2);
        EXPECT_EQ(stored.preferences.Coins, coins + paid);
        EXPECT_FLOAT_EQ(stored.progress->progressNewFallObjectSkin, 0.1f);
    }
    Seconds(4.1); // the skin piece rises and spins first
    LevelFinishedPopupView* popup = Active();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsSuccessForm());
    EXPECT_TRUE(Shown(popup->successfulHeader));
    ASSERT_TRUE(Shown(popup->skinSlider));
    Seconds(LevelFinishedPopupView::COUNT_TIME);
    EXPECT_EQ(TextOf(popup->GetSkinProgressText()), "%10"); // a new player's first piece of ten
    EXPECT_EQ(TextOf(popup->GetCollapseRateText()), "%100");
    EXPECT_EQ(TextOf(popup->GetCoinsText()), "+" + std::to_string(paid));
    popup->nextLevelButton->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Preferences().GetCoins(), coins + paid) << "the plain way out pays nothing more";
    // Stops two frames short of two seconds, when the old scene must still be there. The four
    // frames after it go past the two seconds, so the delay is pinned to within two frames either
    // way.
    Seconds(2.0 - 2.0 / 60.0);
    EXPECT_EQ(SceneHandle(), scene); // the finish camera shows the level
    Frames(4);
    EXPECT_NE(SceneHandle(), scene);
    EXPECT_EQ(Loader().GetLevelIndex(), 2);
}

TEST_F(LevelFinishedPopupViewTest, AWonLevelWithEverySkinCollectedShowsTheWonFormWithoutTheSkinBar) {
    StartLevel(AdPolicy::None);
    game::FallObjectInitialState& state = Scene().GetFallObjectInitialState();
    // One past the last skin's index, which means there is none left to collect.
    state.nextFallObjectSkin =
        static_cast<std::int32_t>(Scene().GetFallObjectSkinController().fallObjectSkins.size());
    // Saved and then loaded again, so that the new scene starts from this state. `state` belongs
    // to the old scene and is not used after the load.
    game::FallObjectInitialStateSaver(engine.GetProjectContainer().Resolve<engine::SettingsStore>())
        .SaveFallObjectInitialState(state);
    LoadGame();
    const int coins = Preferences().GetCoins();
    FinishAt(100);
    LevelFinishedPopupView* popup = Active(); // at once: no piece to rise
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsSuccessForm());
    EXPECT_TRUE(Shown(popup->successfulHeader)) << "LEVEL COMPLETED!";
    EXPECT_FALSE(Shown(popup->keepTryingHeader));
    EXPECT_FALSE(Shown(popup->skinSlider));
    Seconds(LevelFinishedPopupView::COUNT_TIME);
    EXPECT_EQ(TextOf(popup->GetCollapseRateText()), "%100");
    EXPECT_EQ(TextOf(popup->GetCoinsText()), "+" + std::to_string(LEVEL_ONE_COINS_PER_PERCENT * 100));
    EXPECT_EQ(testing_support::ReadStoredRecords(dir.Settings()).preferences.Coins,
              coins + LEVEL_ONE_COINS_PER_PERCENT * 100);
}

TEST_F(LevelFinishedPopupViewTest, AClaimedMultiplierPaysWhatItAddsInACommitOfItsOwn) {
    // The switch is on because the second round fails its level, and without it no popup would
    // open.
    StartLevel(AdPolicy::Finish, true);
    // The rounds depend on their order: the win moves the game on to level 2, so the failed round
    // is played there. That is why the plain coins are asked of the mediator and not worked out
    // from level 1's rate.
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "failed");
        const int coins = Preferences().GetCoins();
        FinishAt(won ? 100 : 80);
        if (won) {
            Seconds(4.1);
        }
        LevelFinishedPopupView* popup = Active();
        ASSERT_NE(popup, nullptr);
        MultiplierCoinController& multiplier = *popup->multiplierCoinController;
        ASSERT_TRUE(Shown(&multiplier));
        const int plain = Mediator().GetCollectedCoinsAmount();
        ASSERT_GT(plain, 0);
        // The plain coins are already on disk before the claim, so the claim must add only the
        // difference.
        EXPECT_EQ(testing_support::ReadStoredRecords(dir.Settings()).preferences.Coins, coins + plain);
        ASSERT_FALSE(multiplier.pointerAreas.empty());
        // The middle area: with five areas, the index is 2.
        PointerInto(multiplier, multiplier.pointerAreas[multiplier.pointerAreas.size() / 2]);
        auto& store = engine.GetProjectContainer().Resolve<engine::SettingsStore>();
        const long commits = store.GetCommitCount();
        multiplier.button->Click(); // the pointer stops here
        // The full amount, not the extra. With 500 plain coins and a multiple of 5 it is 2500, the
        // claim adds 2000, and the player ends 2500 above the start.
        const int claimed = multiplier.multipliedEarnedCoin;
        ASSERT_GT(claimed, plain);
        EXPECT_EQ(TextOf(multiplier.coinText), "+" + std::to_string(claimed)) << "what the popup shows stays";
        Frames(2); // the video's result (a failed level's scene reloads with it)
        EXPECT_EQ(Preferences().GetCoins(), coins + claimed);
        EXPECT_EQ(testing_support::ReadStoredRecords(dir.Settings()).preferences.Coins, coins + claimed);
        if (won) { // a failed level's scene has loaded again by now, which commits its own set-up
            // Exactly one more commit: the extra coins are written in one go, with no separate
            // steps in between.
            EXPECT_EQ(store.GetCommitCount(), commits + 1);
        }
        // Longer than the two seconds of the finish camera, so the next level has been loaded. The
        // wait after it gives that level's video time to load.
        Seconds(3.0); // on to the next level (after a win) or the same again
        Seconds(AD_READY);
    }
}

TEST_F(LevelFinishedPopupViewTest, TheFailedLevelPopupCountsTheCollapseAndPlaysTheLevelAgain) {
    StartLevel(AdPolicy::None);
    auto& popup = Scene().GetPopupController().ShowPopupView<game::LevelFailedPopupView>(
        game::LevelFailedPopupView::NAME, [](game::LevelFailedPopupView& p) { p.InitWithData(40, 80); });
    EXPECT_EQ(popup.GetCoinsText()->GetText(), "+40");
    // The coins stand in full from the start, while the collapse counts up from zero over
    // COUNT_TIME.
    EXPECT_EQ(popup.GetCollapseRateText()->GetText(), "%0");
    Seconds(game::LevelFailedPopupView::COUNT_TIME + 0.1);
    EXPECT_EQ(popup.GetCollapseRateText()->GetText(), "%80");
    // The slider runs from 0 to 1, so a collapse of 80 ends at 0.8.
    EXPECT_FLOAT_EQ(popup.collapseSlider->GetValue(), 0.8f);
    const int scene = SceneHandle();
    engine.GetActiveScene()->Find("PlayAgainButton")->GetComponent<engine::Button>()->Click();
    Frames(1);
    EXPECT_NE(SceneHandle(), scene);
    EXPECT_EQ(Loader().GetLevelIndex(), 1);
}

} // namespace
} // namespace projecttest
