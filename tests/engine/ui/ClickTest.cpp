/*
 * Sends finger events through the engine's input and checks which of them become button clicks,
 * slider changes or presses for the game. Events are queued for a given frame and take effect when
 * that frame runs, so a test can change or destroy a button between press and release. A click
 * needs both to land on the same interactable button. Presses on the UI are kept from the game's
 * finger events.
 */
#include "UiFixture.h"

#include "KeptSubscriptions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace {

using uitest::UiFixture;

class Click : public UiFixture {
protected:
    // The listener keeps the raw pointer, so the caller's counter has to live as long as clicks
    // can arrive. Passing a separate counter for each button lets a test tell them apart.
    engine::Button& MakeButton(const std::string& name, glm::vec2 min, glm::vec2 size, int* clicks) {
        auto& image = MakeImage(*canvas, name, min, size);
        auto& button = image.GetSceneObject().AddComponent<engine::Button>();
        kept.Keep(button.onClick.Subscribe([clicks] { ++*clicks; }));
        return button;
    }
    void Frame() { engine.RunFrame(1.0f / 60.0f); }

    engine::SceneObject* canvas = &MakeCanvas("canvas");
    testing_support::KeptSubscriptions kept;
};

TEST_F(Click, PressAndReleaseOnTheSameButtonClicksOnce) {
    int clicks = 0;
    MakeButton("a", {0, 0}, {100, 100}, &clicks);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    Tap({150, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Click, ReleaseOverAnotherButtonClicksNeither) {
    int clicksA = 0;
    int clicksB = 0;
    auto& a = MakeButton("a", {0, 0}, {100, 100}, &clicksA);
    MakeButton("b", {200, 0}, {100, 100}, &clicksB);
    // The next frame to run is frameCount + 1. Giving press, move and release a frame each makes
    // the state between them visible.
    const long frame = engine.GetTime().frameCount + 1;
    input->QueueFingerDown(1, {50, 50}, frame);
    input->QueueFingerMove(1, {250, 50}, frame + 1);
    input->QueueFingerUp(1, {250, 50}, frame + 2);
    Frame();
    // The finger is already bound to button a, and the release over b lets go of it without a
    // click on either.
    EXPECT_TRUE(a.IsPressed());
    Frame();
    Frame();
    EXPECT_FALSE(a.IsPressed());
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 0);
}

TEST_F(Click, DraggingOutAndBackStillClicks) {
    int clicks = 0;
    MakeButton("a", {0, 0}, {100, 100}, &clicks);
    const long frame = engine.GetTime().frameCount + 1;
    input->QueueFingerDown(1, {50, 50}, frame);
    input->QueueFingerMove(1, {300, 300}, frame + 1);
    // Only where the finger is at the release counts: (60, 60) is inside the button again, so the
    // trip to (300, 300) does not cancel the click.
    input->QueueFingerMove(1, {60, 60}, frame + 2);
    input->QueueFingerUp(1, {60, 60}, frame + 3);
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    EXPECT_EQ(clicks, 1);
}

TEST_F(Click, NonInteractableButtonIgnoresClicksButStillCoversTheGame) {
    int clicks = 0;
    int gamePresses = 0;
    kept.Keep(input->fingerDown.Subscribe([&](const engine::Finger&) { ++gamePresses; }));
    auto& button = MakeButton("a", {0, 0}, {100, 100}, &clicks);
    button.SetInteractable(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 0);
    // The disabled button still takes the press, so it does not fall through to the game behind
    // it.
    EXPECT_EQ(gamePresses, 0);
    button.Click();
    EXPECT_EQ(clicks, 0) << "Click() honours the flag too";

    button.SetInteractable(true);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Click, ButtonMadeNonInteractableDuringThePressDoesNotClick) {
    int clicks = 0;
    auto& button = MakeButton("a", {0, 0}, {100, 100}, &clicks);
    input->QueueTap({50, 50});
    // This frame delivers the press and the next one the release, so the flag changes in between
    // and is checked again at the release.
    Frame();
    button.SetInteractable(false);
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(Click, ButtonDestroyedDuringThePressIsForgotten) {
    int clicks = 0;
    auto& button = MakeButton("a", {0, 0}, {100, 100}, &clicks);
    input->QueueTap({50, 50});
    Frame();
    // The reference button dangles from here on and must not be used. The frames that follow
    // deliver the release, which must not reach the destroyed button.
    engine::DestroyImmediate(button.GetSceneObject());
    Frame();
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(Click, PressOutsideTheUiReachesTheGame) {
    int clicks = 0;
    MakeButton("a", {0, 0}, {100, 100}, &clicks);
    std::vector<glm::vec2> downs;
    std::vector<glm::vec2> ups;
    kept.Keep(
        input->fingerDown.Subscribe([&](const engine::Finger& f) { downs.push_back(f.screenPosition); }));
    kept.Keep(input->fingerUp.Subscribe([&](const engine::Finger& f) { ups.push_back(f.screenPosition); }));

    Tap({300, 600});
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], glm::vec2(300, 600));
    EXPECT_EQ(ups.size(), 1u);
    EXPECT_EQ(input->GetPointerPosition(), glm::vec2(300, 600));

    Tap({50, 50});
    EXPECT_EQ(downs.size(), 1u) << "a press on the button is the UI's";
    // The release is withheld along with its press, so the game does not see a finger go up that
    // never came down.
    EXPECT_EQ(ups.size(), 1u);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(input->GetPointerPosition(), glm::vec2(50, 50)) << "the pointer still follows UI presses";
}

TEST_F(Click, ClickListenersRunInOrderAndMayUnsubscribe) {
    auto& image = MakeImage(*canvas, "a", {0, 0}, {100, 100});
    auto& button = image.GetSceneObject().AddComponent<engine::Button>();
    std::vector<int> order;
    // Declared before subscribing so that the listener can capture it and drop its own
    // subscription while the click is being delivered. The second listener must still run in that
    // click: 1, 2, then 2 alone.
    engine::Subscription first;
    first = button.onClick.Subscribe([&] {
        order.push_back(1);
        first.Reset();
    });
    kept.Keep(button.onClick.Subscribe([&] { order.push_back(2); }));
    Tap({50, 50});
    Tap({50, 50});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

TEST_F(Click, SliderFollowsADragAndStaysInRange) {
    auto& image = MakeImage(*canvas, "slider", {100, 100}, {200, 20});
    auto& slider = image.GetSceneObject().AddComponent<engine::Slider>();
    slider.SetRange(0.0f, 10.0f);
    std::vector<float> changes;
    kept.Keep(slider.onValueChanged.Subscribe([&](float v) { changes.push_back(v); }));

    const long frame = engine.GetTime().frameCount + 1;
    // The slider spans x from 100 to 300, so 150 is a quarter of the way: 0.25 * 10 = 2.5.
    input->QueueFingerDown(1, {150, 110}, frame);
    input->QueueFingerMove(1, {500, 110}, frame + 1);
    input->QueueFingerUp(1, {500, 110}, frame + 2);
    Frame();
    EXPECT_FLOAT_EQ(slider.GetValue(), 2.5f);
    Frame();
    EXPECT_FLOAT_EQ(slider.GetValue(), 10.0f) << "dragging past the end stops at max";
    Frame();
    // The release at the same place adds no third entry.
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 10.0f}));

    slider.SetInteractable(false);
    // On an interactable slider this tap would set 2.5 again.
    Tap({150, 110});
    EXPECT_FLOAT_EQ(slider.GetValue(), 10.0f);
}

} // namespace

TEST_F(Click, EveryClickOfEveryButtonIsAnnouncedOnceBeforeItsOwnListeners) {
    std::vector<std::string> heard;
    auto* ui = engine.GetSystem<engine::UiSystem>();
    ASSERT_NE(ui, nullptr);
    kept.Keep(ui->onButtonClick.Subscribe(
        [&heard](engine::Button& button) { heard.push_back("any " + button.GetSceneObject().GetName()); }));
    int clicksA = 0;
    int clicksB = 0;
    auto& a = MakeButton("a", {0, 0}, {100, 100}, &clicksA);
    auto& b = MakeButton("b", {200, 0}, {100, 100}, &clicksB);
    kept.Keep(a.onClick.Subscribe([&heard] { heard.push_back("own a"); }));
    Tap({50, 50});
    // A click made from code is announced just like a tap. The disabled b below stays silent both
    // ways.
    b.Click();
    Tap({150, 50}); // on nothing
    b.SetInteractable(false);
    b.Click();
    Tap({250, 50});
    EXPECT_EQ(heard, (std::vector<std::string>{"any a", "own a", "any b"}));
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 1);
}
