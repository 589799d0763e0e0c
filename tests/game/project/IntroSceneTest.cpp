/*
 * Runs the intro scene with a recording scene manager bound in its container, so a finished
 * loading bar leaves an entry in a list instead of switching scenes. LoadIntroWithSpy has to come
 * first in a test, because it starts the project, loads the intro and notes the time from which
 * the bar is measured. The tests then let game time pass and read the spy's requests and the bar's
 * fill.
 */
#include "core/PopupController.h"
#include "engine/ui/Image.h"
#include "game/ProjectFixture.h"
#include "game/project/ISceneManager.h"
#include "game/views/LoadingView.h"

namespace projecttest {
namespace {

// Stands in for the project's scene manager in the intro's container and notes the bar's fill
// at the moment a load is asked for.
class SpySceneManager : public game::ISceneManager {
public:
    explicit SpySceneManager(engine::Engine& engine) : _engine(&engine) {}
    void LoadScene(const std::string& name, engine::LoadSceneMode mode, engine::ExtraBindings) override {
        // The fill has to be read during the call: looked up after the frames have run, it could
        // not tell whether the bar was already full when the load was requested.
        auto* fill = _engine->GetActiveScene()->Find("LoadingBarFill")->GetComponent<engine::Image>();
        requests.push_back({name, mode, fill->GetFillAmount(), _engine->GetTime().time});
    }
    void LoadSceneAsync(const std::string& name, engine::LoadSceneMode mode,
                        engine::ExtraBindings b) override {
        LoadScene(name, mode, std::move(b));
    }
    void UnloadActiveScene() override {}

    struct Request {
        std::string name;
        engine::LoadSceneMode mode;
        float fill;
        double time;
    };
    std::vector<Request> requests;

private:
    engine::Engine* _engine;
};

class IntroSceneTest : public ProjectFixture {
protected:
    void LoadIntroWithSpy() {
        StartProject();
        engine.LoadScene(game::IntroScene::SCENE_NAME, engine::LoadSceneMode::Single,
                         [this](engine::Container& c) { c.Bind<game::ISceneManager>().FromInstance(spy); });
        // The requested load is carried out in this frame, so loadedAt is read after it.
        Frames(1);
        loadedAt = engine.GetTime().time;
    }
    float Fill() {
        return engine.GetActiveScene()
            ->Find("LoadingBarFill")
            ->GetComponent<engine::Image>()
            ->GetFillAmount();
    }

    SpySceneManager spy{engine};
    double loadedAt = 0.0;
};

TEST_F(IntroSceneTest, TheBarFillsInTwoSecondsAndIsFullWhenGameIsRequested) {
    LoadIntroWithSpy();
    EXPECT_EQ(Fill(), 0.0f);
    Seconds(1);
    EXPECT_GT(Fill(), 0.5f); // out-quad: three quarters after half the time
    EXPECT_LT(Fill(), 1.0f);
    EXPECT_TRUE(spy.requests.empty());
    // Together with the first second this makes 2.1 s, just past the two-second mark.
    Seconds(1.1);
    ASSERT_EQ(spy.requests.size(), 1u);
    const auto& request = spy.requests[0];
    EXPECT_EQ(request.name, "Game");
    EXPECT_EQ(request.mode, engine::LoadSceneMode::Single);
    EXPECT_EQ(request.fill, 1.0f);
    // The tolerance is two and a half frames at 60 per second, about 0.04 s.
    EXPECT_NEAR(request.time - loadedAt, 2.0, 2.5 / 60.0);
    Seconds(2);
    EXPECT_EQ(spy.requests.size(), 1u); // asked once
}

TEST_F(IntroSceneTest, TheIntroSceneHasItsViewsAndAnIdlePopupController) {
    LoadIntroWithSpy();
    auto& container = SceneContainer();
    auto& scene = container.Resolve<game::IntroScene>();
    ASSERT_EQ(scene.GetViews().size(), 1u);
    EXPECT_EQ(scene.GetViews()[0], &container.Resolve<game::LoadingView>());
    EXPECT_EQ(scene.GetPopupController().GetActivePopupView(), nullptr);
    EXPECT_FALSE(scene.GetPopupController().GetBackgroundImage().IsEnabled());
}

TEST_F(IntroSceneTest, LeavingTheIntroEarlyStopsTheBar) {
    LoadIntroWithSpy();
    Seconds(0.5);
    // This load goes straight to the engine and not through the spy, so an entry in requests could
    // come only from the bar.
    engine.LoadScene("Game");
    Frames(1);
    Seconds(3);
    EXPECT_TRUE(spy.requests.empty()); // the bar's tween went with the view
}

} // namespace
} // namespace projecttest
