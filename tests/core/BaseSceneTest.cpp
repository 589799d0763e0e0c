/*
 * Checks the life of a scene root: the order in which it initialises views and mediator, which
 * views it collects, what it disposes, and which bindings are its own. The tests load the shared
 * fixture's scene, run frames where needed, and compare the log its objects write or ask the
 * container directly. Flags that shape the scene must be set before LoadScene.
 */
#include <algorithm>

#include "core/CoreFixture.h"

namespace coretest {
namespace {

using BaseSceneTest = CoreFixture;

// Picks the log lines that end in the suffix, keeping their order: ".OnDispose" finds
// "First.OnDispose" but not "First.OnInit".
std::vector<std::string> Matching(const Log& log, const std::string& suffix) {
    std::vector<std::string> found;
    std::copy_if(log.begin(), log.end(), std::back_inserter(found), [&](const std::string& line) {
        // The length test must come first, since the unsigned subtraction below would wrap on a
        // line shorter than the suffix.
        return line.size() >= suffix.size() &&
               line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
    return found;
}

TEST_F(BaseSceneTest, SceneRootInitialisesItsActiveViewsDepthFirstThenTheMediator) {
    LoadScene();
    // The whole log is compared, so an extra or repeated call fails too. FirstChild standing
    // before Second is what shows the depth-first order.
    const std::vector<std::string> expected = {"scene.Initialize", "SceneCanvas.OnInit",
                                               "First.OnInit",     "FirstChild.OnInit",
                                               "Second.OnInit",    "mediator.Initialize"};
    EXPECT_EQ(log, expected);
    // The scene canvas is itself a view and counts as one of the four.
    EXPECT_EQ(sceneRoot->GetViews().size(), 4u);
}

// An inactive view, or one outside the scene canvas, never hears from the scene, even once active.
TEST_F(BaseSceneTest, ViewsInactiveAtInitialisationOrOutsideTheSceneCanvasAreLeftOut) {
    LoadScene();
    engine.GetActiveScene()->Find("Inactive")->SetActive(true);
    Frames(2);
    EXPECT_TRUE(Matching(log, "Inactive.OnInit").empty());
    EXPECT_TRUE(Matching(log, "UnderPopupCanvas.OnInit").empty());
}

TEST_F(BaseSceneTest, DisposeReachesOnlyTheCollectedViews) {
    LoadScene();
    // Active when the scene is unloaded, yet not disposed: the views are collected once, at
    // initialisation.
    engine.GetActiveScene()->Find("Inactive")->SetActive(true);
    log.clear();
    // Loading "T" again unloads the old scene and builds a new one, and both write to the same
    // log; hence the filter by suffix.
    engine.LoadScene("T");
    Frames(1);
    const auto disposed = Matching(log, ".OnDispose");
    const std::vector<std::string> expected = {"SceneCanvas.OnDispose", "First.OnDispose",
                                               "FirstChild.OnDispose", "Second.OnDispose"};
    EXPECT_EQ(disposed, expected);
    EXPECT_TRUE(Matching(log, "Inactive.OnInit").empty());
    EXPECT_TRUE(Matching(log, "UnderPopupCanvas.OnInit").empty());
}

TEST_F(BaseSceneTest, DisposingTheSceneKillsOnlyTheTweensOfTheSceneRoot) {
    LoadScene();
    auto& tweens = engine.GetTweens();
    float sceneValue = 0.0f;
    float viewValue = 0.0f;
    float otherValue = 0.0f;
    TestView& view = View("First");
    int other = 0;
    tweens.VirtualFloat(0, 1, 10, [&](float v) { sceneValue = v; })
        .SetTarget(static_cast<core::BaseScene*>(sceneRoot));
    tweens.VirtualFloat(0, 1, 10, [&](float v) { viewValue = v; })
        .SetTarget(static_cast<core::BaseView*>(&view));
    tweens.VirtualFloat(0, 1, 10, [&](float v) { otherValue = v; }).SetTarget(&other);
    // Two frames get the ten-second tweens going without finishing them, so one that is gone
    // afterwards was killed.
    Frames(2);
    sceneRoot->Dispose();
    EXPECT_FALSE(tweens.IsTweening(static_cast<core::BaseScene*>(sceneRoot)));
    // The view's tween went with the view's own OnDispose, the unrelated one lives on.
    EXPECT_FALSE(tweens.IsTweening(static_cast<core::BaseView*>(&view)));
    EXPECT_TRUE(tweens.IsTweening(&other));
    // A growing value proves that the unrelated tween still runs and is not merely listed.
    const float before = otherValue;
    Frames(2);
    EXPECT_GT(otherValue, before);
}

// The three id-bound values serve the scene root only.
TEST_F(BaseSceneTest, IdBoundCanvasesAreOnlyForTheSceneRoot) {
    LoadScene();
    engine::Container& container = sceneRoot->GetContainer();
    // TryResolve answers null for a value the asker may not have. The ids are tried on the plain
    // container first, then on behalf of a view.
    EXPECT_EQ(container.TryResolve<engine::Canvas>("SceneCanvas"), nullptr);
    EXPECT_EQ(container.TryResolve<engine::Canvas>("PopupCanvas"), nullptr);
    EXPECT_EQ(container.TryResolve<core::BaseScene::PopupPaths>("PopupViewPrefabPaths"), nullptr);
    engine::Injector asView(container, typeid(TestView));
    EXPECT_EQ(asView.TryResolve<engine::Canvas>("SceneCanvas"), nullptr);
    EXPECT_EQ(&sceneRoot->GetSceneCanvas().GetSceneObject(), engine.GetActiveScene()->Find("SceneCanvas"));
    EXPECT_EQ(&sceneRoot->GetPopupCanvas().GetSceneObject(), engine.GetActiveScene()->Find("PopupCanvas"));
}

TEST_F(BaseSceneTest, TheSceneIsInjectableAsISceneAndTheMediatorIsMadeOnce) {
    LoadScene();
    engine::Container& container = sceneRoot->GetContainer();
    EXPECT_EQ(&container.Resolve<core::IScene>(), static_cast<core::IScene*>(sceneRoot));
    // Resolving twice gives the same address, so the mediator is a single shared instance.
    EXPECT_EQ(&container.Resolve<TestMediator>(), &container.Resolve<TestMediator>());
    EXPECT_EQ(&View("First").GetScene(), static_cast<core::IScene*>(sceneRoot));
}

TEST_F(BaseSceneTest, AnInstallerWithNoPopupTableStillInitialises) {
    fillPopupPaths = false;
    LoadScene();
    EXPECT_FALSE(Popups().HasPopupViewInQueue());
    // Without the table, "A" has no prefab path. Starting the scene is fine; the error comes when
    // a popup is asked for.
    EXPECT_THROW(Popups().ShowPopupView<TestPopup>("A"), std::logic_error);
}

TEST_F(BaseSceneTest, AnInstallerWithoutCanvasesFailsNamingWhatIsMissing) {
    // Both canvases are left out, and the message is expected to name the scene canvas.
    engine.RegisterScene("Broken", [](engine::Scene& scene, engine::Container&) {
        auto& root = scene.CreateObject("Root");
        root.AddComponent<TestScene>();
        root.AddComponent<TestInstaller>();
    });
    engine.LoadScene("Broken");
    try {
        Frames(1);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("scene canvas"), std::string::npos) << e.what();
    }
}

TEST_F(BaseSceneTest, ThePopupControllerExistsOnlyOnceTheSceneIsInitialised) {
    // Created directly in the engine with no installer beside it, so the scene is never
    // initialised.
    auto& scene = engine.CreateObject("NotInstalled").AddComponent<TestScene>();
    EXPECT_THROW((void)scene.GetPopupController(), std::logic_error);
}

} // namespace
} // namespace coretest
