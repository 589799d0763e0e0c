/*
 * Drives popups through showing, waiting, hiding and scene change, and watches the one background
 * image fade with them. Popups are made from the fixture's templates, and their hooks write to the
 * shared log under the object's name, so the order of calls is checked by comparing lines. One
 * popup is active while later ones wait, and the next is shown when the hide animation of the
 * active one calls its finish callback. Fades advance only with frames, so a test must run some
 * between an action and a check of the finished alpha.
 */
#include <algorithm>

#include "core/CoreFixture.h"

namespace coretest {
namespace {

using PopupControllerTest = CoreFixture;

// Matches a whole line at any position. The tests use it for calls that must not have happened.
bool Logged(const Log& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

// Fifteen rounded steps of 1/60 need not add up to exactly 0.25, so waits for a finished fade run
// at least one frame longer.
constexpr int FADE_FRAMES = 15; // 0.25 s at 60 frames per second

TEST_F(PopupControllerTest, ShowingAPopupFadesTheBackgroundInAndShowsIt) {
    LoadScene();
    EXPECT_FALSE(Popups().GetBackgroundImage().IsEnabled()); // idle
    log.clear();
    std::string filledWith;
    TestPopup& popup = Popups().ShowPopupView<TestPopup>("A", [&](TestPopup& p) {
        // The state has to be read inside the callback, because the popup is already active when
        // ShowPopupView returns.
        filledWith = p.GetSceneObject().IsActiveSelf() ? "active" : "inactive";
        p.data = "filled";
    });
    EXPECT_EQ(filledWith, "inactive"); // filled before it is shown
    EXPECT_EQ(popup.data, "filled");
    EXPECT_EQ(Popups().GetActivePopupView(), &popup);
    EXPECT_TRUE(popup.GetSceneObject().IsActiveSelf());
    EXPECT_EQ(&popup.GetTransform().GetParent()->GetSceneObject(),
              &sceneRoot->GetPopupCanvas().GetSceneObject());
    EXPECT_EQ(&popup.GetScene(), static_cast<core::IScene*>(sceneRoot)); // injected through the scene
    const std::vector<std::string> expected = {"A.OnInit", "A.OnShow"};
    EXPECT_EQ(log, expected);

    EXPECT_TRUE(Popups().GetBackgroundImage().IsEnabled());
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.0f);
    // 15 / 2 is 7 frames, so the fade is caught before its end. The 15 frames that follow bring
    // the total to 22, past the end.
    Frames(FADE_FRAMES / 2);
    EXPECT_GT(BackgroundAlpha(), 0.0f);
    EXPECT_LT(BackgroundAlpha(), 0.5f);
    Frames(FADE_FRAMES);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.5f);
    // Just the alpha moves during the fade; the colour itself stays black.
    const glm::vec4 colour = Popups().GetBackgroundImage().GetColor();
    EXPECT_EQ(glm::vec3(colour), glm::vec3(0.0f));
}

TEST_F(PopupControllerTest, ASecondPopupIsMadeAtOnceButWaitsAndTheBackgroundFadesInOnce) {
    LoadScene();
    TestPopup& first = Popups().ShowPopupView<TestPopup>("A");
    // Completes the first fade, so that a second one starting from 0 would show in the alpha check
    // below.
    Frames(FADE_FRAMES + 1);
    log.clear();
    bool filled = false;
    TestPopup& second = Popups().ShowPopupView<TestPopup>("B", [&](TestPopup&) { filled = true; });
    EXPECT_TRUE(filled);
    EXPECT_EQ(log, std::vector<std::string>{"B.OnInit"});
    EXPECT_FALSE(second.GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(Popups().HasPopupViewInQueue());
    EXPECT_EQ(Popups().GetActivePopupView(), &first);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.5f); // no second fade from 0
}

TEST_F(PopupControllerTest, HidingTheActivePopupShowsTheNextWhenItsAnimationEndsWithoutFadingOut) {
    LoadScene();
    TestPopup& first = Popups().ShowPopupView<TestPopup>("A");
    // Keeps the finish callback in pendingHide, so the test decides when the animation ends.
    first.holdHide = true;
    TestPopup& second = Popups().ShowPopupView<TestPopup>("B");
    Frames(FADE_FRAMES + 1);
    log.clear();
    first.Hide();
    // The active slot is emptied as soon as Hide is called, although the popup is still animating
    // out.
    EXPECT_EQ(Popups().GetActivePopupView(), nullptr);
    EXPECT_FALSE(second.GetSceneObject().IsActiveSelf()); // still waiting for the animation
    ASSERT_TRUE(first.pendingHide);
    // The callback does the whole handover before it returns: the first popup is hidden and
    // disposed, then the second is shown. No frame is needed in between.
    first.pendingHide();
    const std::vector<std::string> expected = {"A.OnHidePopupAnimation", "A.OnHide", "A.OnDispose",
                                               "B.OnShow"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(Popups().GetActivePopupView(), &second);
    EXPECT_TRUE(second.GetSceneObject().IsActiveSelf());
    // Destruction is only requested here. The object lives until the end of the frame, which is
    // why the reference can still be used.
    EXPECT_TRUE(first.GetSceneObject().IsDestroyRequested());
    EXPECT_FALSE(Popups().HasPopupViewInQueue());
    // Long enough for a fade-out to finish, so an unchanged alpha shows that none was started.
    Frames(FADE_FRAMES + 1);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.5f);
    EXPECT_TRUE(Popups().GetBackgroundImage().IsEnabled());
    EXPECT_EQ(engine.GetActiveScene()->Find("A"), nullptr); // gone at the end of the frame
}

TEST_F(PopupControllerTest, HidingTheLastPopupFadesTheBackgroundOutAndDisablesIt) {
    LoadScene();
    TestPopup& popup = Popups().ShowPopupView<TestPopup>("A");
    Frames(FADE_FRAMES + 1);
    // With holdHide off the animation finishes inside this call, so the fade-out starts from 0.5,
    // and the alpha stays there until a frame runs.
    popup.Hide();
    EXPECT_EQ(Popups().GetActivePopupView(), nullptr);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.5f);
    Frames(FADE_FRAMES / 2);
    EXPECT_LT(BackgroundAlpha(), 0.5f);
    EXPECT_GT(BackgroundAlpha(), 0.0f);
    // The image has to stay enabled until the fade is over, or the background would vanish at
    // once.
    EXPECT_TRUE(Popups().GetBackgroundImage().IsEnabled());
    Frames(FADE_FRAMES);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.0f);
    EXPECT_FALSE(Popups().GetBackgroundImage().IsEnabled());
}

// The open question of a popup hidden while it waits: it is destroyed at once and never shown.
TEST_F(PopupControllerTest, APopupHiddenWhileWaitingIsDestroyedAndNeverShown) {
    LoadScene();
    TestPopup& first = Popups().ShowPopupView<TestPopup>("A");
    TestPopup& waiting = Popups().ShowPopupView<TestPopup>("B");
    TestPopup& third = Popups().ShowPopupView<TestPopup>("C");
    log.clear();
    waiting.Hide();
    // There is no OnHidePopupAnimation line: a popup that was never on screen has nothing to
    // animate.
    const std::vector<std::string> expected = {"B.OnHide", "B.OnDispose"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(waiting.GetSceneObject().IsDestroyRequested());
    EXPECT_EQ(Popups().GetActivePopupView(), &first); // the one on screen stays, no fade
    // Lets the destroyed popup disappear before the queue moves on, so the next Hide must go
    // straight to the third one.
    Frames(1);
    first.Hide();
    EXPECT_EQ(Popups().GetActivePopupView(), &third);
    EXPECT_FALSE(Logged(log, "B.OnShow"));
    third.Hide();
    EXPECT_FALSE(Popups().HasPopupViewInQueue());
    EXPECT_FALSE(Logged(log, "B.OnShow"));
}

TEST_F(PopupControllerTest, HidingTheOnlyWaitingPopupWhileTheActiveOneAnimatesOutWaitsForTheAnimation) {
    LoadScene();
    TestPopup& first = Popups().ShowPopupView<TestPopup>("A");
    first.holdHide = true;
    TestPopup& waiting = Popups().ShowPopupView<TestPopup>("B");
    Frames(FADE_FRAMES + 1);
    first.Hide();
    // Now nothing is active and nothing waits, yet the first popup has not finished its animation.
    // An empty queue alone must therefore not start the fade-out.
    waiting.Hide();
    EXPECT_FALSE(Popups().HasPopupViewInQueue());
    Frames(2);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.5f); // the first one is still on its way out
    // The end of the animation is what starts the fade-out, as no popup is left to show.
    first.pendingHide();
    Frames(FADE_FRAMES + 1);
    EXPECT_FALSE(Popups().GetBackgroundImage().IsEnabled());
    EXPECT_FALSE(Logged(log, "B.OnShow"));
}

TEST_F(PopupControllerTest, HidingTwiceOrAPopupNotHeldDoesNothingMore) {
    LoadScene();
    TestPopup& popup = Popups().ShowPopupView<TestPopup>("A");
    popup.Hide();
    log.clear();
    // No frame has run since the first Hide, so the object still exists and the reference is
    // valid.
    popup.Hide();
    Popups().HidePopupView(popup);
    EXPECT_TRUE(log.empty());
}

TEST_F(PopupControllerTest, ANewPopupDuringTheFadeOutFadesBackIn) {
    LoadScene();
    // Both calls happen before any frame, so the fade-out replaces a fade-in that has hardly
    // begun. The 7 frames below leave it unfinished.
    Popups().ShowPopupView<TestPopup>("A").Hide();
    Frames(FADE_FRAMES / 2);
    Popups().ShowPopupView<TestPopup>("B");
    Frames(FADE_FRAMES * 2); // the old fade-out's completion must not disable it
    EXPECT_TRUE(Popups().GetBackgroundImage().IsEnabled());
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.5f);
}

TEST_F(PopupControllerTest, ShowOnAPopupThrowsTheFixedMessage) {
    LoadScene();
    TestPopup& popup = Popups().ShowPopupView<TestPopup>("A");
    try {
        popup.Show();
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "You cannot call Show() method of PopupView directly.");
    }
}

TEST_F(PopupControllerTest, ATemplateWithoutTheRequestedPopupTypeCannotBeShown) {
    LoadScene();
    // The canvas already has a child from the scene's build, so the count is compared with a
    // baseline. A failed show must not leave its half-made object behind.
    const auto rootsBefore = sceneRoot->GetPopupCanvas().GetTransform().GetChildCount();
    // Template "A" carries a TestPopup, not an OtherPopup, while "Plain" has a canvas and no popup
    // at all. Both must fail before the queue or the background changes.
    EXPECT_THROW(Popups().ShowPopupView<OtherPopup>("A"), std::logic_error);
    EXPECT_THROW(Popups().ShowPopupView("Plain"), std::logic_error);
    EXPECT_EQ(sceneRoot->GetPopupCanvas().GetTransform().GetChildCount(), rootsBefore);
    EXPECT_EQ(Popups().GetActivePopupView(), nullptr);
    EXPECT_FALSE(Popups().HasPopupViewInQueue());
    EXPECT_FALSE(Popups().GetBackgroundImage().IsEnabled());
}

TEST_F(PopupControllerTest, UnknownNamesAndPathsFailNamingThem) {
    // Added before loading, because the scene's build copies the list into the installer. The name
    // is then known but its path has no template, which gives a runtime_error naming the path,
    // whereas an unknown name gives a logic_error naming the name.
    popupPaths.push_back({"Missing", "Popups/Missing"});
    LoadScene();
    try {
        Popups().ShowPopupView<TestPopup>("Nope");
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Nope\""), std::string::npos) << e.what();
    }
    try {
        Popups().ShowPopupView<TestPopup>("Missing");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Popups/Missing"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(Popups().GetBackgroundImage().IsEnabled());
}

TEST_F(PopupControllerTest, TheBaseFormGivesABasePopupView) {
    LoadScene();
    core::BasePopupView* filled = nullptr;
    // Without a template argument the popup comes back as its base type, though the object is
    // still the template's own TestPopup.
    core::BasePopupView& popup = Popups().ShowPopupView("A", [&](core::BasePopupView& p) { filled = &p; });
    EXPECT_EQ(filled, &popup);
    EXPECT_NE(dynamic_cast<TestPopup*>(&popup), nullptr);
}

TEST_F(PopupControllerTest, PopupsGoWithTheirScene) {
    LoadScene();
    Popups().ShowPopupView<TestPopup>("A");
    Popups().ShowPopupView<TestPopup>("B");
    // Loads the scene again while one popup is active and one waits. The build sets sceneRoot
    // anew, so Popups() below reaches the new scene's controller.
    engine.LoadScene("T");
    Frames(FADE_FRAMES + 2);
    EXPECT_EQ(engine.GetActiveScene()->Find("A"), nullptr);
    EXPECT_EQ(engine.GetActiveScene()->Find("B"), nullptr);
    EXPECT_EQ(Popups().GetActivePopupView(), nullptr);
}

} // namespace
} // namespace coretest
