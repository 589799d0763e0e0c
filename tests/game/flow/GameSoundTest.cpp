// What the player hears (and feels) at each moment of a level: the impact graded by the pieces a
// contact frees, the rattle of landing pieces, the button clicks, the coin count-up, the stings
// and the multiplier's stop, in the game scene as the program builds i

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/PopupController.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/AdService.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameSceneFixture.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/data/Setting.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/play/DesignTool.h"
#include "game/entities/play/SoundController.h"
#include "game/entities/play/TouchInput.h"
#include "game/signals/ContactSignal.h"
#include "game/views/GameView.h"
#include "game/views/popups/LevelFinishedPopupView.h"
#include "game/views/popups/MultiplierCoinController.h"

namespace projecttest {
namespace {

// The service's start and load times back to back, with a tenth of a second on top so that the
// wait ends clearly after both.
constexpr double AD_READY = engine::AdService::INIT_SECONDS + engine::AdService::LOAD_SECONDS + 0.1;

// A test calls StartLevel first, then acts through the helpers, then reads the record with Count,
// Heard or Felt. The record covers what was played since it was last cleared, so the place of each
// clear decides what a count means.
class GameSoundTest : public GameSceneFixture {
protected:
    // The level afresh (the project once), with videos that finish, loaded.
    void StartLevel(int level) {
        // A test may start several levels; the project and its ad policy are set up for the first
        // one, and later calls just load the scene again.
        if (!_started) {
            StartGameProject();
            engine.GetSystem<engine::AdService>()->SetPolicy(engine::AdPolicy::Finish);
            _started = true;
        }
        // The preferences are written before the load because the level loader takes the level
        // number from them while the scene is built.
        Preferences().SetLevelIndex(level);
        Preferences().SetPlayCount(2); // past the tutorials, which take the first taps
        LoadGame();
        Seconds(AD_READY);
        // Cleared after the wait, so sounds and haptics of the loading and of the waiting time are
        // not counted.
        Audio().ClearPlayed();
        engine.GetSystem<engine::Haptics>()->ClearPlayed();
    }
    engine::Audio& Audio() { return *engine.GetSystem<engine::Audio>(); }
    // Looked up at every call instead of being kept, because StartLevel loads the scene again and
    // a stored reference would belong to the earlier one.
    engine::SignalBus& Bus() { return SceneContainer().Resolve<engine::SignalBus>(); }
    game::BreakableObjectController& Blocks() {
        return *Scene().GetDesignTool().GetBreakableObjectController();
    }
    // `count` of the level's pieces, as a contact would report them freed.
    std::vector<engine::Rigidbody*> SomePieces(std::size_t count) {
        // Fills the list block by block and stops adding once it is full, so a small count may
        // come entirely from the first block.
        std::vector<engine::Rigidbody*> pieces;
        for (game::BreakableObject* block : Blocks().currentBreakableObjects) {
            for (engine::MeshRenderer* renderer : block->GetPieceMeshRenderers()) {
                if (pieces.size() < count) {
                    pieces.push_back(renderer->GetSceneObject().GetComponent<engine::Rigidbody>());
                }
            }
        }
        // The function returns a value, so a fatal ASSERT cannot be used; a level that is too
        // small is reported and the shorter list is returned.
        EXPECT_EQ(pieces.size(), count) << "the level has too few pieces";
        return pieces;
    }
    // Ends the level at `collapse` without a drop, as the finish wait would.
    void FinishAt(int collapse) {
        // Damages every block until it has taken at least `collapse`. The second condition keeps
        // the loop going while activePiece is still zero, so such a block gets at least one Damage
        // call whatever `collapse` is.
        for (game::BreakableObject* block : Blocks().currentBreakableObjects) {
            while (block->GetDamageTaken() < collapse || block->activePiece == 0.0f) {
                block->Damage();
            }
        }
        Scene().GetFallObjectController().TriggerFinish();
        // Four seconds and two sixtieths, about 4.03 in all, so the caller looks slightly after
        // the round four seconds.
        Seconds(4.0 + 2.0 / 60.0);
    }
    std::vector<std::string> Heard() {
        std::vector<std::string> clips;
        for (const auto& played : Audio().GetPlayed()) {
            clips.push_back(played.clip);
        }
        return clips;
    }
    int Count(const std::string& clip) {
        // Kept in a variable because both iterators must come from the same vector; two calls to
        // Heard would return two different ones.
        const auto heard = Heard();
        return static_cast<int>(std::count(heard.begin(), heard.end(), clip));
    }
    // True if the preset was played at least once since the last clear; it does not say how often.
    bool Felt(engine::HapticPreset preset) {
        const auto& played = engine.GetSystem<engine::Haptics>()->GetPlayed();
        return std::any_of(played.begin(), played.end(),
                           [preset](const auto& p) { return p.preset == preset; });
    }
    // The name must belong to an object of the active scene that carries a Button.
    engine::Button& ButtonNamed(const char* name) {
        engine::SceneObject* object = engine.GetActiveScene()->Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<engine::Button>();
    }

private:
    bool _started = false;
};

TEST_F(GameSoundTest, EachMomentPlaysItsClip) {
    struct Case {
        const char* moment;
        // A callback, so that it runs after StartLevel and takes its pieces and buttons from the
        // freshly loaded scene.
        std::function<void()> act;
        const char* clip;
    };
    // The contact cases show that the freed pieces set the grade: 5 stay light even with a
    // collapse rate of 80, while 12, 40 and 150 give medium, heavy and crash at a rate of 1.
    const std::vector<Case> cases = {
        {"a contact that frees nothing", [this] { Bus().Fire(game::ContactSignal(1)); }, "impact_light"},
        {"a contact that frees a few pieces",
         [this] { Bus().Fire(game::ContactSignal(80, {}, SomePieces(5))); }, "impact_light"},
        {"a contact that frees a dozen", [this] { Bus().Fire(game::ContactSignal(1, {}, SomePieces(12))); },
         "impact_medium"},
        {"a contact that frees many", [this] { Bus().Fire(game::ContactSignal(1, {}, SomePieces(40))); },
         "impact_heavy"},
        {"a contact that frees a heap", [this] { Bus().Fire(game::ContactSignal(1, {}, SomePieces(150))); },
         "impact_crash"},
        {"a button press", [this] { ButtonNamed("SettingsButton").Click(); }, "ui_click"},
        {"a won level", [this] { FinishAt(100); }, "win_sting"},
        {"a failed level", [this] { FinishAt(50); }, "fail_sting"},
        {"the multiplier's pointer stopped",
         [this] {
             auto& popup = Scene().GetPopupController().ShowPopupView<game::LevelFinishedPopupView>(
                 game::LevelFinishedPopupView::NAME,
                 [](game::LevelFinishedPopupView& p) { p.InitWithData(40, 80, 0.1f, 0.2f, 0); });
             // Two frames run first, so that the pointer is moving before it is stopped; otherwise
             // the click would prove nothing.
             Frames(2);
             ASSERT_TRUE(popup.multiplierCoinController->IsPointerMoving());
             // Drops what showing the popup played, leaving the click's own sounds to be counted.
             Audio().ClearPlayed();
             popup.multiplierCoinController->button->Click();
             ASSERT_FALSE(popup.multiplierCoinController->IsPointerMoving());
         },
         "multiplier_stop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        // Each case gets its own load and an empty record, so the sounds of one moment cannot be
        // counted for the next.
        StartLevel(1);
        c.act();
        // The named clip must be heard exactly once. Other clips may play beside it, and the whole
        // list is printed on a failure.
        EXPECT_EQ(Count(c.clip), 1) << testing::PrintToString(Heard());
    }
}

TEST_F(GameSoundTest, AWinAndAFullCollapseAreFeltHeavilyAndEveryContactLightly) {
    StartLevel(1);
    FinishAt(100);
    EXPECT_TRUE(Felt(engine::HapticPreset::HeavyImpact));

    // A real drop: the ball's contacts are light; the one that brings the set down is heavy.
    StartLevel(1);
    input->QueueTap(game::AutoPlayer::ChooseTapPoint(Scene()));
    // Runs frame by frame for at most 240 frames and stops at the first light contact, so a drop
    // that never touches anything ends in the assertion below and not in an endless loop.
    for (int i = 0; i < 240 && !Felt(engine::HapticPreset::SoftImpact); ++i) {
        Frames(1);
    }
    ASSERT_TRUE(Felt(engine::HapticPreset::SoftImpact));
    // Compares two booleans, so it fails both for a heavy haptic without a full collapse and for a
    // full collapse without one.
    EXPECT_EQ(Felt(engine::HapticPreset::HeavyImpact), Blocks().GetDamageTaken() >= 100)
        << "heavy only when the collapse is full";
}

TEST_F(GameSoundTest, LandingPiecesRattleAtMostAtTheTuningsRate) {
    StartLevel(1);
    const game::Setting& setting = Scene().GetSetting();
    // Pieces lifted and let go fall onto the floor: each landing is heard, pooled into rattles.
    std::vector<engine::Rigidbody*> pieces = SomePieces(60);
    for (engine::Rigidbody* piece : pieces) {
        // A piece has to be freed by the block it hangs under, which is found by comparing the
        // piece's parent with each block's transform.
        for (game::BreakableObject* block : Blocks().currentBreakableObjects) {
            if (piece->GetTransform().GetParent() == &block->GetTransform()) {
                block->FreePiece(*piece);
            }
        }
        // Raised by three units, so that each piece has a fall ahead of it.
        piece->GetTransform().SetPosition(piece->GetTransform().GetPosition() + glm::vec3(0.0f, 3.0f, 0.0f));
    }
    Frames(1);
    // The signal may sound an impact of its own, which does no harm here because the checks below
    // look at the rattle clips alone.
    Bus().Fire(game::ContactSignal(1, {}, pieces));
    const int seconds = 3;
    Seconds(seconds);
    // A rattle may be any of three clips, so their counts are added before the rate is judged.
    const int rattles = Count("debris_rattle_0") + Count("debris_rattle_1") + Count("debris_rattle_2");
    EXPECT_GE(rattles, 2) << testing::PrintToString(Heard());
    // One more than rate times time is allowed, for a rattle at the very start of the span: a rate
    // of 8 over 3 seconds would permit 25.
    EXPECT_LE(rattles, static_cast<int>(setting.debrisRattlePerSecond * seconds) + 1);
    float loudest = 0.0f;
    for (const auto& played : Audio().GetPlayed()) {
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test covering all the rattle clips.
        if (played.clip.rfind("debris_rattle", 0) == 0) {
            loudest = std::max(loudest, played.volume);
        }
    }
    EXPECT_GT(loudest, 0.3f) << "many pieces landing together rattle louder than one";
}

TEST_F(GameSoundTest, AwardedCoinsCountUpOnTheLabelWhileTheBalanceIsStoredAtOnce) {
    StartLevel(1);
    game::GameView& view = Scene().GetGameView();
    const engine::Text& label = *view.GetCoinsText();
    // The checks are relative to this balance, so the test does not depend on how many coins a new
    // game has.
    const int before = Preferences().GetCoins();
    EXPECT_EQ(label.GetText(), std::to_string(before));
    // No frame runs between these two calls and the next checks, so the store must already hold
    // the new balance while the label still shows the old one.
    view.SaveCoins(400);
    view.UpdateCoins();
    EXPECT_EQ(Preferences().GetCoins(), before + 400) << "credited at once";
    EXPECT_EQ(label.GetText(), std::to_string(before)) << "the label starts from what it showed";
    // Halfway through, the number need just lie strictly between the two ends, which leaves the
    // shape of the count-up free.
    Seconds(Scene().GetSetting().coinCountUpTime / 2.0);
    const int halfway = std::stoi(label.GetText());
    EXPECT_GT(halfway, before);
    EXPECT_LT(halfway, before + 400);
    Seconds(Scene().GetSetting().coinCountUpTime / 2.0 + 0.1);
    EXPECT_EQ(label.GetText(), std::to_string(before + 400));
    const int ticks = Count("coin_tick");
    EXPECT_GE(ticks, 5);
    // Bounds the ticks by the count-up time over the tick interval, plus one: a 1 s count with
    // ticks 0.25 s apart would permit 5.
    EXPECT_LE(ticks,
              static_cast<int>(Scene().GetSetting().coinCountUpTime / game::SoundController::COIN_TICK) + 1);

    // Spending shows at once, without a tick.
    Audio().ClearPlayed();
    // 400 earned and 100 spent leave the label at `before` + 300 with no time passing.
    view.SaveCoins(-100);
    view.UpdateCoins();
    EXPECT_EQ(label.GetText(), std::to_string(before + 300));
    EXPECT_EQ(Count("coin_tick"), 0);

    // Coins earned at a level's end count up on the next level's label, from the balance shown.
    const int shown = Preferences().GetCoins();
    // Goes to the preferences directly and not through the view, so the old label never shows
    // these 250 coins and the next scene has to make up the difference.
    Preferences().IncreaseCoins(250);
    LoadGame();
    // Fetched again after the load, since `label` belongs to the previous scene's view.
    const engine::Text& next = *Scene().GetGameView().GetCoinsText();
    EXPECT_TRUE(Scene().GetGameView().IsCountingCoins());
    EXPECT_EQ(next.GetText(), std::to_string(shown));
    Seconds(Scene().GetSetting().coinCountUpTime + 0.1);
    EXPECT_EQ(next.GetText(), std::to_string(shown + 250));
    // A second load with no new coins must show the balance at rest, which proves that the first
    // count-up was recorded as shown.
    LoadGame();
    EXPECT_FALSE(Scene().GetGameView().IsCountingCoins()) << "counted once only";
}

TEST_F(GameSoundTest, TheEndOfLevelPopupCountsItsCoinsUpWithTicks) {
    StartLevel(1);
    const float time = Scene().GetSetting().coinCountUpTime;
    auto& popup = Scene().GetPopupController().ShowPopupView<game::LevelFinishedPopupView>(
        game::LevelFinishedPopupView::NAME,
        [](game::LevelFinishedPopupView& p) { p.InitWithData(800, 100); });
    // Checked before any frame runs, so this is the label's starting text.
    EXPECT_EQ(popup.GetCoinsText()->GetText(), "+0");
    EXPECT_EQ(popup.earnedCoin, 800) << "what the popup pays is whole from the start";
    Seconds(time / 2.0);
    // Skips the leading plus sign and reads the number behind it.
    const int halfway = std::stoi(popup.GetCoinsText()->GetText().substr(1));
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 800);
    Seconds(time / 2.0 + 0.1);
    EXPECT_EQ(popup.GetCoinsText()->GetText(), "+800");
    EXPECT_GE(Count("coin_tick"), 5);
    // The bound is one tick wider than the one for the label in the game view.
    EXPECT_LE(Count("coin_tick"), static_cast<int>(time / game::SoundController::COIN_TICK) + 2);
}

} // namespace
} // namespace projecttest
