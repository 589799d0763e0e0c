// The first-time player's tutorials in the game scene, headless: which one the play count opens,
// the tap-to-drop step's two taps on the block, the upgrade steps one button at a time, and the
// close signal handing the level back to normal play.

#include <optional>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Screen.h"
#include "game/GameSceneFixture.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/economy/shop/ShopController.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/play/CutOutMask.h"
#include "game/entities/play/FallAndBreakableObjectSetter.h"
#include "game/entities/play/TouchInput.h"
#include "game/entities/play/Tutorial.h"
#include "game/save/FallObjectInitialState.h"
#include "game/views/GameView.h"
#include "game/views/MarketButtonController.h"
#include "game/views/MassText.h"
#include "utils/LayerNames.h"

namespace projecttest {
namespace {

class TutorialTest : public GameSceneFixture {
protected:
    void SetUp() override { StartGameProject(); }

    void LoadPlay(int playCount) {
        Preferences().SetLevelIndex(1);
        Preferences().SetPlayCount(playCount);
        LoadGame();
    }
    game::Tutorial& Tutorial() { return Scene().GetTutorial(); }
    game::MarketButtonController& Market() { return Scene().GetMarketButtonController(); }
    static bool Shown(const engine::SceneObject* object) {
        return object != nullptr && object->IsActiveInHierarchy();
    }
    static bool Shown(const engine::Text* text) { return text != nullptr && Shown(&text->GetSceneObject()); }
    // A tap as a finger makes it: a button clicks on the release, a frame later.
    void Tap(glm::vec2 point) {
        input->QueueTap(point);
        Frames(2);
    }
    void TapTheBlock() { Tap(game::AutoPlayer::ChooseTapPoint(Scene())); }
    void TapCentreOf(const engine::SceneObject* object) {
        ASSERT_NE(object, nullptr);
        Tap(object->GetComponent<engine::RectTransform>()->GetScreenRect().Center());
    }
    // A screen point whose ray meets no block.
    std::optional<glm::vec2> MissPoint() {
        auto* physics = engine.GetSystem<engine::PhysicsWorld>();
        const engine::Camera& camera = Scene().GetMainCamera();
        for (float y = camera.screenSize.y * 0.5f; y < camera.screenSize.y; y += 20.0f) {
            const engine::Ray ray = camera.ScreenPointToRay({5.0f, y});
            if (!physics->Raycast(ray.origin, ray.direction, engine::UNLIMITED_DISTANCE,
                                  1u << utils::LayerNames::BREAKABLE_OBJECT_INT, true)) {
                return glm::vec2(5.0f, y);
            }
        }
        return std::nullopt;
    }
    // The way into the shop is the shop controller's own object, shown by EnableShop.
    bool ShopUsable() { return Scene().GetGameView().shopController->GetSceneObject().IsActiveSelf(); }
    // Presses the upgrade steps' buttons in turn, as the tutorial shows them.
    void PressTheUpgradeSteps() {
        for (engine::SceneObject* button :
             {Tutorial().upgradeMassButton, Tutorial().speedButton, Tutorial().incomeButton}) {
            TapCentreOf(button);
        }
    }
    // The tutorial's upgrade buttons now shown, by object name.
    std::vector<std::string> ShownButtons() {
        std::vector<std::string> names;
        for (engine::SceneObject* button :
             {Tutorial().upgradeMassButton, Tutorial().speedButton, Tutorial().incomeButton}) {
            if (Shown(button)) {
                names.push_back(button->GetName());
            }
        }
        return names;
    }
};

TEST_F(TutorialTest, ThePlayCountChoosesTapToDropThenUpgradesThenNone) {
    enum class Run { TapToDrop, Upgrades, None };
    struct Case {
        int playCount;
        Run run;
    };
    for (const Case c :
         {Case{0, Run::TapToDrop}, Case{1, Run::Upgrades}, Case{2, Run::None}, Case{9, Run::None}}) {
        SCOPED_TRACE(c.playCount);
        LoadPlay(c.playCount);
        const game::Tutorial& tutorial = Tutorial();
        EXPECT_EQ(Mediator().IsUsingTutorial(), c.run != Run::None);
        EXPECT_EQ(Scene().GetTouchInput().usingTutorial, c.run != Run::None);
        EXPECT_EQ(Shown(&tutorial.GetSceneObject()), c.run != Run::None);
        EXPECT_EQ(Shown(tutorial.tapToDropTutorial), c.run == Run::TapToDrop);
        EXPECT_EQ(Shown(tutorial.tapToDropText), c.run == Run::TapToDrop);
        EXPECT_EQ(Shown(tutorial.outSideButton), c.run == Run::TapToDrop);
        EXPECT_EQ(Shown(tutorial.upgradeMassTutorial), c.run == Run::Upgrades);
        EXPECT_EQ(Shown(tutorial.increaseWeightText), c.run == Run::Upgrades);
        EXPECT_FALSE(Shown(tutorial.speedTutorial));
        EXPECT_FALSE(Shown(tutorial.incomeTutorial));
        // The first play has no upgrade cards; the second keeps them usable under the tutorial.
        EXPECT_EQ(Shown(Market().upgradeMassButton), c.run != Run::TapToDrop);
        EXPECT_EQ(Shown(tutorial.mass), c.run != Run::Upgrades);
        EXPECT_EQ(Shown(tutorial.ballCount), c.run != Run::Upgrades);
    }
}

TEST_F(TutorialTest, TapToDropCountsTwoTapsOnTheBlockThenHandsTheLevelBack) {
    LoadPlay(0);
    game::Tutorial& tutorial = Tutorial();
    auto* overlay = tutorial.tapToDropTutorial->GetComponentInChildren<game::CutOutMask>(true);
    ASSERT_NE(overlay, nullptr);
    const glm::vec4 shade = overlay->GetColor();
    ASSERT_GT(shade.a, 0.0f);
    const std::string firstLine = tutorial.tapToDropText->GetText();

    // Beside the block: the tutorial's play area takes the tap, and nothing changes.
    const auto miss = MissPoint();
    ASSERT_TRUE(miss.has_value());
    Tap(*miss);
    EXPECT_EQ(tutorial.GetDropCount(), 0);
    EXPECT_EQ(BallCount(), 2.0f);
    EXPECT_TRUE(Shown(tutorial.tapToDropTutorial));

    // On the block: a ball drops, the overlay goes, play does not start.
    TapTheBlock();
    EXPECT_EQ(tutorial.GetDropCount(), 1);
    EXPECT_EQ(BallCount(), 1.0f);
    EXPECT_FALSE(Shown(tutorial.tapToDropTutorial));
    EXPECT_FALSE(Shown(tutorial.tapToDropText));
    EXPECT_FALSE(Mediator().IsGameStarted());
    EXPECT_TRUE(Mediator().IsUsingTutorial());

    // Two seconds later the overlay is back, as dark as before, asking for the second tap with
    // the one-ball label.
    Seconds(game::Tutorial::TAP_AGAIN_DELAY - 4.0 / 60.0);
    EXPECT_FALSE(Shown(tutorial.tapToDropTutorial));
    Frames(4);
    EXPECT_TRUE(Shown(tutorial.tapToDropTutorial));
    ASSERT_TRUE(Shown(tutorial.tapToDropText));
    EXPECT_EQ(tutorial.tapToDropText->GetText(), "Tap Again to Drop");
    EXPECT_NE(firstLine, "Tap Again to Drop");
    EXPECT_EQ(overlay->GetColor(), shade);
    EXPECT_TRUE(Shown(tutorial.temporaryBallCountTextOne));
    EXPECT_FALSE(Shown(tutorial.temporaryBallCountTextTwo));

    // The second tap on the block drops the other ball and ends the tutorial.
    TapTheBlock();
    EXPECT_EQ(tutorial.GetDropCount(), 2);
    EXPECT_EQ(BallCount(), 0.0f);
    EXPECT_FALSE(Shown(&tutorial.GetSceneObject()));
    EXPECT_FALSE(Mediator().IsUsingTutorial());
    EXPECT_FALSE(Scene().GetTouchInput().usingTutorial);
    EXPECT_FALSE(Mediator().IsGameStarted());

    // The level ends as any other, four seconds after the last ball.
    Seconds(4.1);
    EXPECT_TRUE(Mediator().HasLevelEnded());
    EXPECT_EQ(Preferences().GetPlayCount(), 1);
}

TEST_F(TutorialTest, ASecondTapWhileTheOverlayIsAwayStillCountsAndTheOverlayStaysGone) {
    LoadPlay(0);
    TapTheBlock();
    Frames(30);
    TapTheBlock();
    EXPECT_EQ(BallCount(), 0.0f);
    EXPECT_FALSE(Mediator().IsUsingTutorial());
    Seconds(game::Tutorial::TAP_AGAIN_DELAY);
    EXPECT_FALSE(Shown(Tutorial().tapToDropTutorial)) << "the ended tutorial does not come back";
}

TEST_F(TutorialTest, TheUpgradeStepsTakeMassThenSpeedThenIncomeOneButtonAtATime) {
    LoadPlay(1);
    game::Tutorial& tutorial = Tutorial();
    game::FallObjectInitialState& state = Scene().GetFallObjectInitialState();
    const float mass = state.fakeMass;
    const float speed = state.speed;
    const int income = state.currentIncomeCostIndex;
    const int coins = Preferences().GetCoins();
    ASSERT_GE(coins, 300);
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"TutorialMassButton"});

    // The overlay covers the rest: the speed card under it and the play area take no press.
    TapCentreOf(Market().speedButton);
    TapTheBlock();
    EXPECT_EQ(state.speed, speed);
    EXPECT_EQ(BallCount(), 2.0f);
    EXPECT_FALSE(Mediator().IsGameStarted());
    EXPECT_TRUE(Shown(tutorial.upgradeMassTutorial));

    TapCentreOf(tutorial.upgradeMassButton);
    EXPECT_EQ(state.fakeMass, mass + 1.0f) << "the tutorial's button presses the card under it";
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"TutorialSpeedButton"});
    EXPECT_FALSE(Shown(tutorial.upgradeMassTutorial));
    EXPECT_TRUE(Shown(tutorial.speedTutorial));
    EXPECT_TRUE(Shown(tutorial.speedText));
    ASSERT_TRUE(Shown(tutorial.temporaryMassText));
    Frames(1);
    const auto* standIn = tutorial.temporaryMassText->GetComponentInChildren<engine::Text>();
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->GetText(), Scene().GetGameView().MassText->text->GetText());

    TapCentreOf(tutorial.speedButton);
    EXPECT_EQ(state.speed, speed + 1.0f);
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"TutorialIncomeButton"});
    EXPECT_TRUE(Shown(tutorial.incomeTutorial));
    EXPECT_TRUE(Shown(tutorial.temporaryBallCountTextTwo));

    TapCentreOf(tutorial.incomeButton);
    EXPECT_EQ(state.currentIncomeCostIndex, income + 1);
    EXPECT_EQ(Preferences().GetCoins(), coins - 300) << "three upgrades at their first price";
    // Ended without the tap-to-drop overlay, the regular displays back.
    EXPECT_FALSE(Shown(&tutorial.GetSceneObject()));
    EXPECT_FALSE(tutorial.tapToDropTutorial->IsActiveSelf());
    EXPECT_TRUE(ShownButtons().empty());
    EXPECT_FALSE(Mediator().IsUsingTutorial());
    EXPECT_TRUE(Shown(tutorial.mass));
    EXPECT_TRUE(Shown(tutorial.ballCount));

    // The next tap starts the level and drops the first ball.
    TapTheBlock();
    EXPECT_TRUE(Mediator().IsGameStarted());
    EXPECT_EQ(BallCount(), 1.0f);
}

TEST_F(TutorialTest, TheShopIsUnusableWhileATutorialRunsAndOnceThePlayStarts) {
    LoadPlay(0);
    EXPECT_FALSE(ShopUsable());
    TapTheBlock();
    Frames(30);
    EXPECT_FALSE(ShopUsable());
    TapTheBlock();
    EXPECT_TRUE(ShopUsable()) << "the ended tutorial gives the shop back";

    LoadPlay(1);
    EXPECT_FALSE(ShopUsable());
    PressTheUpgradeSteps();
    ASSERT_FALSE(Mediator().IsUsingTutorial());
    EXPECT_TRUE(ShopUsable());
    TapTheBlock();
    ASSERT_TRUE(Mediator().IsGameStarted());
    EXPECT_FALSE(ShopUsable()) << "play has started";

    LoadPlay(2);
    EXPECT_TRUE(ShopUsable());
}

TEST_F(TutorialTest, AnUpgradeTooDearForTheCoinsStillMovesTheTutorialOn) {
    LoadPlay(1);
    Preferences().IncreaseCoins(-Preferences().GetCoins()); // spent since the cards were priced
    const float mass = Scene().GetFallObjectInitialState().fakeMass;
    TapCentreOf(Tutorial().upgradeMassButton);
    EXPECT_EQ(Scene().GetFallObjectInitialState().fakeMass, mass) << "nothing is bought without the coins";
    EXPECT_EQ(Preferences().GetCoins(), 0);
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"TutorialSpeedButton"});
}

// The hole and the hand sit on the block whatever the screen: phone shapes, a dense screen and a
// window resized while the step waits.
TEST_F(TutorialTest, TheHoleSitsOnTheBlockAtEveryScreenSize) {
    auto* screen = engine.GetSystem<engine::Screen>();
    ASSERT_NE(screen, nullptr);
    const glm::ivec2 sizes[] = {{540, 960}, {390, 844}, {390 * 3, 844 * 3}, {720, 1280}, {800, 600}};
    for (const glm::ivec2 size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        screen->SetSize(size.x, size.y);
        LoadPlay(0);
        Frames(3);
        const engine::RectTransform* hole = Tutorial().tapToDropHole;
        ASSERT_NE(hole, nullptr);
        const engine::Rect rect = hole->GetScreenRect();
        const engine::Camera& camera = Scene().GetMainCamera();
        EXPECT_EQ(camera.screenSize, glm::vec2(size)) << "the taps' camera sees the screen as it is";
        const game::BreakableObject* block = Scene().GetFallAndBreakableObjectSetter().GetBreakableObject();
        ASSERT_NE(block, nullptr);
        int outside = 0;
        for (const engine::MeshRenderer* piece : block->GetPieceMeshRenderers()) {
            const glm::vec3 seen = camera.WorldToScreenPoint(piece->GetTransform().GetPosition());
            outside += rect.Contains(glm::vec2(seen)) ? 0 : 1;
        }
        EXPECT_EQ(outside, 0) << "every piece of the block shows in the hole " << rect.min.x << ".."
                              << rect.max.x << ", " << rect.min.y << ".." << rect.max.y;
        EXPECT_TRUE(rect.Contains(game::AutoPlayer::ChooseTapPoint(Scene())));
        // Resized while the step waits: the hole follows.
        screen->SetSize(size.y, size.x);
        Frames(2);
        const engine::Rect moved = hole->GetScreenRect();
        EXPECT_TRUE(moved.Contains(game::AutoPlayer::ChooseTapPoint(Scene())));
    }
}

} // namespace
} // namespace projecttest
