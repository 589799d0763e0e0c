/*
 * Checks how a view shows and hides, when its safe-area adapter exists and refits, and what
 * disposal does to its tweens. The tests load scene "T" through the fixture and then work on views
 * found by object name or added by hand. Results are read from the canvas state, the shared call
 * log and the frame counter. A test that needs more objects sets extraObjects before LoadScene,
 * since that hook runs while the scene is being built.
 */
#include "core/CoreFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

namespace coretest {
namespace {

using BaseViewTest = CoreFixture;

TEST_F(BaseViewTest, ShowAndHideSwitchOnlyTheCanvasAndKeepTheViewsState) {
    LoadScene();
    TestView& view = View("Second");
    view.counter = 7;
    // Drops what loading wrote, so the exact comparison at the end sees just the four calls made
    // here.
    log.clear();
    view.Hide();
    EXPECT_FALSE(view.GetCanvas()->IsEnabled());
    EXPECT_TRUE(view.GetSceneObject().IsActiveSelf());
    // Loading has already run a frame, so the count is measured from a baseline.
    const int framesBefore = view.frames;
    Frames(3);
    EXPECT_EQ(view.frames, framesBefore + 3); // the per-frame hook keeps running while hidden
    view.Show();
    EXPECT_TRUE(view.GetCanvas()->IsEnabled());
    view.Hide();
    view.Show();
    EXPECT_EQ(view.counter, 7);
    const std::vector<std::string> expected = {"Second.OnHide", "Second.OnShow", "Second.OnHide",
                                               "Second.OnShow"};
    EXPECT_EQ(log, expected);
}

TEST_F(BaseViewTest, ShowEnablesTheCanvasBeforeOnShowAndHideDisablesItAfterOnHide) {
    LoadScene();
    // Samples the canvas from inside the hooks, the one place where the order of hook and switch
    // can be seen.
    struct Probe : TestView {
        void OnShow() override { canvasOnShow = GetCanvas()->IsEnabled(); }
        void OnHide() override { canvasOnHide = GetCanvas()->IsEnabled(); }
        bool canvasOnShow = false;
        bool canvasOnHide = false;
    };
    auto& object = engine.CreateObject("Probe", &sceneRoot->GetSceneCanvas().GetTransform());
    object.AddComponent<engine::Canvas>();
    auto& probe = object.AddComponent<Probe>();
    // OnDispose is still the logging version and writes through this pointer, so it must not stay
    // null.
    probe.log = &log;
    probe.Hide();
    EXPECT_TRUE(probe.canvasOnHide);
    probe.Show();
    EXPECT_TRUE(probe.canvasOnShow);
}

TEST_F(BaseViewTest, SafeAreaAdapterOnlyWhenAskedFor) {
    extraObjects = [this](engine::Scene& scene, engine::Container&) {
        auto& canvas = *scene.Find("SceneCanvas");
        auto& fitted = scene.CreateObject("Fitted", &canvas.GetTransform());
        fitted.AddComponent<engine::Canvas>();
        fitted.AddComponent<TestView>().SetEnableSafeArea(true);
        (void)this;
    };
    LoadScene();
    EXPECT_EQ(View("First").GetSafeArea(), nullptr);
    EXPECT_EQ(View("First").GetSceneObject().GetComponent<engine::SafeArea>(), nullptr);
    TestView& fitted = View("Fitted");
    ASSERT_NE(fitted.GetSafeArea(), nullptr);
    EXPECT_EQ(fitted.GetSceneObject().GetComponent<engine::SafeArea>(), fitted.GetSafeArea());
}

// The adapter re-fits every frame when _updateEveryFrame is false, and never when it is true.
TEST_F(BaseViewTest, TheSafeAreaIsRefitEveryFrameOnlyWhenUpdateEveryFrameIsOff) {
    extraObjects = [](engine::Scene& scene, engine::Container&) {
        auto& canvas = *scene.Find("SceneCanvas");
        for (const bool updateEveryFrame : {false, true}) {
            auto& object =
                scene.CreateObject(updateEveryFrame ? "Frozen" : "Following", &canvas.GetTransform());
            object.AddComponent<engine::Canvas>();
            auto& view = object.AddComponent<TestView>();
            view.SetEnableSafeArea(true);
            view.SetUpdateEveryFrame(updateEveryFrame);
        }
    };
    LoadScene();
    // The lower edge at 96 on a 960 high screen gives a refitted anchorMin.y of 96 / 960 = 0.1.
    // The area changes after loading, so a view that does not refit keeps 0.
    engine.GetSystem<engine::Screen>()->SetSafeArea(engine::Rect{{0.0f, 96.0f}, {540.0f, 864.0f}});
    Frames(1);
    auto anchors = [this](const char* name) {
        return View(name).GetSceneObject().GetComponent<engine::RectTransform>()->anchorMin.y;
    };
    EXPECT_FLOAT_EQ(anchors("Following"), 0.1f);
    EXPECT_FLOAT_EQ(anchors("Frozen"), 0.0f);
}

TEST_F(BaseViewTest, OnDisposeKillsTheViewsTweensWithoutCompletingThem) {
    LoadScene();
    TestView& view = View("First");
    bool completed = false;
    // The tween lasts 1 s and the 90 frames below cover 1.5 s, so it would have completed had it
    // survived.
    engine.GetTweens()
        .VirtualFloat(0, 1, 1, {})
        .SetTarget(static_cast<core::BaseView*>(&view))
        .OnComplete([&] { completed = true; });
    view.OnDispose();
    Frames(90);
    EXPECT_FALSE(completed);
}

TEST_F(BaseViewTest, AViewWithoutACanvasCannotBeShown) {
    LoadScene();
    // The parent object has a canvas, so the throws also show that a view does not borrow one from
    // above.
    auto& object = engine.CreateObject("NoCanvas", &sceneRoot->GetSceneCanvas().GetTransform());
    auto& view = object.AddComponent<TestView>();
    view.log = &log;
    EXPECT_THROW(view.Show(), std::logic_error);
    EXPECT_THROW(view.Hide(), std::logic_error);
}

} // namespace
} // namespace coretest
