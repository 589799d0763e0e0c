// The debug UI's place in the press order (Dear ImGui first when it wants the press, then the
// canvas, then the game) and its window registrations, headless with a fake Dear ImGui.

#include <gtest/gtest.h>

#include "KeptSubscriptions.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/debug/DebugPanel.h"
#include "engine/debug/DebugUi.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFixture.h"

namespace {

using engine::DebugUi;

// Plays Dear ImGui: a window over a rectangle of the screen, or a drag that wants the mouse anywhere.
class FakeImGui : public engine::DebugUiBackend {
public:
    // The left and top edges belong to the window, the right and bottom ones do not: with the
    // default rectangle (199, 199) is inside and (200, 200) outside. The answer ignores whether
    // the debug UI is visible, so hiding it has to be handled by DebugUi itself.
    [[nodiscard]] bool WantsPointer(glm::vec2 p) const override {
        return wantsMouseEverywhere ||
               (p.x >= window.x && p.x < window.z && p.y >= window.y && p.y < window.w);
    }
    [[nodiscard]] bool WantsKeyboard() const override { return wantsKeyboard; }
    // Runs each callback it is given against the recording overlay and panel. Titles and labels
    // are emptied first, so they describe the latest drawn frame only; when no frame is drawn they
    // keep their old content, which is why tests compare the frame counter as well.
    void DrawFrame(const std::vector<engine::DebugWindowEntry>& windows,
                   const std::vector<engine::DebugOverlayEntry>& overlays) override {
        ++frames;
        titles.clear();
        overlay.labels.clear();
        for (const auto& o : overlays) {
            (*o.draw)(overlay);
        }
        for (const auto& w : windows) {
            titles.push_back(w.title);
            (*w.draw)(panel);
        }
    }

    // Stands in for the widgets and answers without real input. The texts are never cleared, so
    // they add up over frames.
    struct Panel : engine::DebugPanel {
        void Text(std::string_view text) override { texts.emplace_back(text); }
        // One flag answers for every button, whatever its label.
        bool Button(std::string_view) override { return pressButtons; }
        // Acts as if the box were clicked in each frame drawn: the value is true after one frame
        // and false again after two.
        bool Checkbox(std::string_view, bool& value) override {
            value = !value;
            return true;
        }
        bool InputInt(std::string_view, int&) override { return false; }
        bool SliderFloat(std::string_view, float&, float, float) override { return false; }
        void SameLine() override {}
        void Separator() override {}
        [[nodiscard]] bool IsAppearing() const override { return false; }
        std::vector<std::string> texts;
        bool pressButtons = false;
    };

    struct Overlay : engine::DebugOverlay {
        void Label(glm::vec2, glm::vec2, std::string_view text, const engine::DebugTextStyle&) override {
            labels.emplace_back(text);
        }
        std::vector<std::string> labels;
    };

    glm::vec4 window{0, 0, 200, 200}; // min x, min y, max x, max y in pixels
    bool wantsMouseEverywhere = false;
    bool wantsKeyboard = false;
    int frames = 0;
    std::vector<std::string> titles;
    Panel panel;
    Overlay overlay;
};

class DebugUiTest : public uitest::UiFixture {
protected:
    // Builds a debug UI that is enabled and visible with one window, a button on a canvas and
    // counters for what reaches the game. The button covers (0, 0) to (100, 100), so the tests use
    // (50, 50) as a press on the button and (300, 300) as a press on the game.
    DebugUiTest() {
        debugUi = &engine.AddSystem(std::make_unique<DebugUi>(engine));
        debugUi->SetEnabled(true); // as the program's debug switch does
        auto backend = std::make_unique<FakeImGui>();
        // The plain pointer is taken before ownership moves into the debug UI, so that tests can
        // still steer the fake and read what it drew.
        imgui = backend.get();
        debugUi->AttachBackend(std::move(backend));
        // The registration has to be kept in a member: the window goes when its registration is
        // destroyed.
        window =
            debugUi->AddWindow("Debug options", [](engine::DebugPanel& panel) { panel.Text("level 1"); });
        debugUi->SetVisible(true);
        // Counts only presses that got past both the debug UI and the canvas; the last finger is
        // stored so that its flags can be checked.
        kept.Keep(input->fingerDown.Subscribe([this](const engine::Finger& f) {
            ++gamePresses;
            lastGameFinger = f;
        }));
        kept.Keep(input->fingerUp.Subscribe([this](const engine::Finger&) { ++gameReleases; }));
        kept.Keep(input->keyPressed.Subscribe([this](engine::Key) { ++gameKeys; }));
        auto& canvas = MakeCanvas("canvas");
        auto& image = MakeImage(canvas, "button", {0, 0}, {100, 100});
        kept.Keep(
            image.GetSceneObject().AddComponent<engine::Button>().onClick.Subscribe([this] { ++clicks; }));
    }

    DebugUi* debugUi = nullptr;
    FakeImGui* imgui = nullptr;
    // Holds the "Debug options" window open for the length of a test.
    DebugUi::Registration window;
    int gamePresses = 0;
    int gameReleases = 0;
    int gameKeys = 0;
    int clicks = 0;
    engine::Finger lastGameFinger;
    // Declared last and so destroyed first, while the counters that the handlers write to still
    // exist.
    testing_support::KeptSubscriptions kept;
};

// Where the press lands, whether Dear ImGui wants it, and who must get it.
TEST_F(DebugUiTest, APressGoesToDearImGuiThenTheCanvasThenTheGame) {
    // The two numbers are the expected results. The number of game presses is also the expected
    // number of releases, since a press that was heard must be followed by its release and one
    // that was taken must leave no stray release.
    struct Case {
        const char* name;
        glm::vec2 point;
        glm::vec4 imguiWindow;
        bool visible;
        int clicks;
        int gamePresses;
    };
    const Case cases[] = {
        {"a debug window over the button", {50, 50}, {0, 0, 200, 200}, true, 0, 0},
        {"a debug window over the game", {300, 300}, {250, 250, 400, 400}, true, 0, 0},
        {"the button, the debug window elsewhere", {50, 50}, {250, 250, 400, 400}, true, 1, 0},
        {"the game, the debug window elsewhere", {300, 300}, {0, 0, 200, 200}, true, 0, 1},
        {"a hidden debug window over the button", {50, 50}, {0, 0, 200, 200}, false, 1, 0},
        {"a hidden debug window over the game", {300, 300}, {250, 250, 400, 400}, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        imgui->window = c.imguiWindow;
        // In the hidden cases the fake still claims the point when its rectangle covers it, so
        // these cases show that DebugUi does not let a hidden window take the press.
        debugUi->SetVisible(c.visible);
        // The fixture is shared by all cases, so the counters start from zero for each.
        clicks = gamePresses = gameReleases = 0;
        Tap(c.point);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(gamePresses, c.gamePresses);
        EXPECT_EQ(gameReleases, c.gamePresses);
    }
}

TEST_F(DebugUiTest, APressDearImGuiTookStaysItsOwnUntilReleased) {
    imgui->wantsMouseEverywhere = true; // a drag of a debug window begins
    // Events are queued for numbered frames: the press for the next one, the move and the release
    // for the two after it. Each RunFrame call below then plays one step.
    const long frame = engine.GetTime().frameCount + 1;
    input->QueueFingerDown(1, {300, 300}, frame);
    engine.RunFrame(1.0f / 60.0f);
    ASSERT_EQ(input->GetFingers().size(), 1u);
    EXPECT_TRUE(input->GetFingers()[0].startedOverDebugUi);
    EXPECT_TRUE(input->GetFingers()[0].startedOverUi) << "the game treats it as a UI press";
    // Letting go before the release shows that the owner is settled when the finger goes down. If
    // it were decided again at the release, the button under (50, 50) could get a click.
    imgui->wantsMouseEverywhere = false; // Dear ImGui lets go, the finger moves over the button
    input->QueueFingerMove(1, {50, 50}, frame + 1);
    input->QueueFingerUp(1, {50, 50}, frame + 2);
    engine.RunFrame(1.0f / 60.0f);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(clicks, 0);
    // Both counters only go up, so a sum of zero means that neither moved.
    EXPECT_EQ(gamePresses + gameReleases, 0);

    // Shows that the claim ended with that finger and does not stick to later ones.
    Tap({300, 300}); // the next press is the game's again
    EXPECT_EQ(gamePresses, 1);
    EXPECT_FALSE(lastGameFinger.startedOverUi);
}

TEST_F(DebugUiTest, KeysTypedIntoADebugWindowDoNotReachTheGame) {
    imgui->wantsKeyboard = true;
    input->QueueKeyPress(engine::Key::Space, engine.GetTime().frameCount + 1);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(input->GetKeyDown(engine::Key::Space));
    // One more frame, so that a key handed on late would be counted too.
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(gameKeys, 0);
    // The same key now has to arrive, which proves that the zero above came from the claim on the
    // keyboard and not from a key that was never delivered.
    imgui->wantsKeyboard = false;
    input->QueueKeyPress(engine::Key::Space, engine.GetTime().frameCount + 1);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(gameKeys, 1);
}

// A console that takes all input: while it shows, nothing reaches the canvas or the game, wherever
// the press lands and whatever key is pressed, but either toggle key still closes it.
TEST_F(DebugUiTest, WhileItTakesAllInputNoPressOrKeyReachesTheCanvasOrTheGame) {
    debugUi->SetTakesAllInput(true);
    // With the rectangle away from both points and the fake wanting no keys, only the take-all
    // setting can hold the input back.
    imgui->window = {400, 400, 500, 500}; // the console lies away from both points
    for (const glm::vec2 point : {glm::vec2(50, 50), glm::vec2(300, 300)}) {
        Tap(point);
    }
    input->QueueKeyPress(engine::Key::D, engine.GetTime().frameCount + 1);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(input->GetKeyDown(engine::Key::D));
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(gamePresses + gameReleases, 0);
    EXPECT_EQ(gameKeys, 0);

    // Each key must close the console even though all other keys are held back, or it could not be
    // closed from the keyboard.
    for (const engine::Key toggle : {DebugUi::SECOND_TOGGLE_KEY, DebugUi::TOGGLE_KEY}) {
        SCOPED_TRACE(engine::KeyName(toggle));
        ASSERT_TRUE(debugUi->IsShowing());
        input->QueueKeyPress(toggle, engine.GetTime().frameCount + 1);
        engine.RunFrame(1.0f / 60.0f);
        EXPECT_FALSE(debugUi->IsVisible()) << "the toggle key closes it";
        // The take-all setting is still on here, so these taps also show that it counts only while
        // the console is showing.
        Tap({300, 300});
        EXPECT_EQ(gamePresses, 1) << "closed, the game hears presses again";
        Tap({50, 50});
        EXPECT_EQ(clicks, 1);
        gamePresses = clicks = 0;
        // Opened again and counters cleared, so the second key starts from the same state as the
        // first.
        debugUi->SetVisible(true);
    }
}

TEST_F(DebugUiTest, DisabledItNeitherOpensNorDrawsNorTakesPresses) {
    // The overlay is drawn only as long as its registration lives, so the result is kept although
    // it is not used again.
    auto overlay = debugUi->AddOverlay([](engine::DebugOverlay& o) {
        o.Label({0, 0}, {100, 50}, "FPS", {});
    });
    debugUi->SetEnabled(false);
    // Take-all is switched on as well, to show that being disabled outranks it. The window was
    // made visible by the fixture.
    debugUi->SetTakesAllInput(true);
    EXPECT_FALSE(debugUi->IsVisible()) << "the toggled-on state counts only while enabled";
    // Tap runs frames, so an unchanged counter means that the backend was not asked to draw during
    // any of them.
    const int framesBefore = imgui->frames;
    Tap({50, 50});   // over the debug window and the button
    Tap({300, 300}); // over the game
    EXPECT_EQ(imgui->frames, framesBefore) << "no window and no overlay drawn";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(gamePresses, 1);

    debugUi->SetVisible(false);
    for (const engine::Key toggle : {DebugUi::TOGGLE_KEY, DebugUi::SECOND_TOGGLE_KEY}) {
        input->QueueKeyPress(toggle, engine.GetTime().frameCount + 1);
        engine.RunFrame(1.0f / 60.0f);
        engine.RunFrame(1.0f / 60.0f);
    }
    debugUi->SetEnabled(true);
    EXPECT_FALSE(debugUi->IsVisible()) << "the toggle keys did nothing while disabled";
}

TEST_F(DebugUiTest, OverlaysDrawUnderTheWindowsAndAlsoWhileTheyAreHidden) {
    auto first = debugUi->AddOverlay([](engine::DebugOverlay& o) { o.Label({0, 0}, {100, 50}, "one", {}); });
    auto second = debugUi->AddOverlay([](engine::DebugOverlay& o) {
        o.Label({0, 60}, {100, 50}, "two", {});
    });
    // The overlays are counted apart from the windows.
    EXPECT_EQ(debugUi->GetOverlayCount(), 2u);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(imgui->overlay.labels, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(imgui->titles, (std::vector<std::string>{"Debug options"}));

    debugUi->SetVisible(false);
    // With an overlay registered the backend is still called while the windows are hidden, only
    // with an empty window list. That is why the frame counter goes up by one and the titles come
    // back empty.
    const int framesBefore = imgui->frames;
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(imgui->frames, framesBefore + 1) << "hidden windows, but the overlays still draw";
    EXPECT_TRUE(imgui->titles.empty());
    EXPECT_EQ(imgui->overlay.labels, (std::vector<std::string>{"one", "two"}));

    // Removing the first must not disturb the second, whose registration stays active and whose
    // label is then the only one drawn.
    first.Remove();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(imgui->overlay.labels, (std::vector<std::string>{"two"}));
    EXPECT_EQ(debugUi->GetWindowCount(), 1u) << "removing an overlay leaves the windows alone";
}

TEST_F(DebugUiTest, RegisteredWindowsDrawInOrderWhileVisibleAndGoWithTheirRegistration) {
    bool fps = false;
    // The callback refers to a local value, which is declared before the registration and so
    // outlives it.
    auto second =
        debugUi->AddWindow("Frame rate", [&](engine::DebugPanel& panel) { panel.Checkbox("FPS", fps); });
    // Exactly one frame: the fake checkbox flips its value on each draw, so a second one would
    // turn it off again.
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(imgui->titles, (std::vector<std::string>{"Debug options", "Frame rate"}));
    EXPECT_TRUE(fps) << "the window's widgets change the game's values";

    debugUi->SetVisible(false);
    // No overlay is registered in this test, so while hidden the backend is not called at all.
    const int framesBefore = imgui->frames;
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(imgui->frames, framesBefore) << "hidden: nothing drawn";

    // The key is handled before drawing in the same frame, so the window is back after a single
    // RunFrame.
    input->QueueKeyPress(DebugUi::TOGGLE_KEY, engine.GetTime().frameCount + 1);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(debugUi->IsVisible());
    EXPECT_EQ(imgui->frames, framesBefore + 1);

    second.Remove();
    EXPECT_FALSE(second.IsActive());
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(imgui->titles, (std::vector<std::string>{"Debug options"}));
    {
        // Moving hands the window over: the new object is active and the old one is not. When the
        // new one leaves this block the window is removed, and as the second window went earlier,
        // none are left.
        DebugUi::Registration moved = std::move(window);
        EXPECT_TRUE(moved.IsActive());
        EXPECT_FALSE(window.IsActive());
    }
    EXPECT_EQ(debugUi->GetWindowCount(), 0u);
}

TEST_F(DebugUiTest, AWindowMayAddAnotherWhileItDraws) {
    // Declared before the opener so that it outlives the callback that fills it; the check for
    // empty makes the callback add just one window.
    std::vector<DebugUi::Registration> added;
    auto opener = debugUi->AddWindow("Opener", [&](engine::DebugPanel&) {
        if (added.empty()) {
            added.push_back(debugUi->AddWindow("Opened", [](engine::DebugPanel&) {}));
        }
    });
    engine.RunFrame(1.0f / 60.0f);
    // The backend is looping over the window list when the new one is added, so the list it was
    // given must not change under it. The new window is therefore first drawn in the next frame.
    EXPECT_EQ(imgui->titles, (std::vector<std::string>{"Debug options", "Opener"}));
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(imgui->titles, (std::vector<std::string>{"Debug options", "Opener", "Opened"}));
}

// A project service may hold its window until after the engine's systems are gone.
TEST(DebugUiLifetimeTest, ARegistrationMayOutliveTheDebugUi) {
    // Declared outside the inner block, so that it is still there after the engine and its debug
    // UI are destroyed.
    DebugUi::Registration survivor;
    {
        engine::Engine engine;
        auto& debugUi = engine.AddSystem(std::make_unique<DebugUi>(engine));
        survivor = debugUi.AddWindow("Options", [](engine::DebugPanel&) {});
        EXPECT_TRUE(survivor.IsActive());
    }
    EXPECT_FALSE(survivor.IsActive());
    // Removing it now has nothing left to remove and must not reach into the destroyed debug UI.
    survivor.Remove();
}

TEST(DebugUiHeadlessTest, TheSystemExistsButDrawsNothingAndTakesNoPress) {
    engine::Engine engine; // headless
    engine::AddPlatformSystems(engine);
    auto* debugUi = engine.GetSystem<DebugUi>();
    ASSERT_NE(debugUi, nullptr);
    // With no backend there is nothing to draw with, even though the UI is enabled and visible
    // below.
    EXPECT_EQ(debugUi->GetBackend(), nullptr);
    int draws = 0;
    auto window = debugUi->AddWindow("Options", [&](engine::DebugPanel&) { ++draws; });
    debugUi->SetEnabled(true);
    debugUi->SetVisible(true);
    int gamePresses = 0;
    auto* input = engine.GetSystem<engine::Input>();
    testing_support::KeptSubscriptions kept;
    kept.Keep(input->fingerDown.Subscribe([&](const engine::Finger&) { ++gamePresses; }));
    input->QueueTap({20, 20});
    // Two frames give the queued tap time to play out, and a window that did draw would be counted
    // in either.
    engine.RunFrame(1.0f / 60.0f);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(draws, 0);
    EXPECT_FALSE(debugUi->CapturesPointer({20, 20}));
    EXPECT_EQ(gamePresses, 1);
}

} // namespace
