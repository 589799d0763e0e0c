// The ad service's panel and banner in a real window, over a yellow canvas of the game: the
// rewarded video covers the whole screen with its countdown, and the banner is a light strip
// along the bottom.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <stb/stb_image.h>
#include <unistd.h>

#include "DisplaySupport.h"
#include "Pixels.h"
#include "TempFolder.h"
#include "WindowedEngine.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AdService.h"
#include "engine/services/EventLog.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

namespace {

using windowtest::PixelAt;
using windowtest::WindowedEngine;

// The same column of the picture is sampled in both states: first with the banner over the game,
// then with the video's panel over everything. Running out the countdown must then close the panel
// with no further input.
TEST(AdPanelWindow, ARewardedVideoCoversTheScreenAndTheBannerSitsAtTheBottom) {
    WINDOW_TEST_IN_CHILD();
    WindowedEngine windowed;
    ASSERT_NE(windowed.window, nullptr) << windowed.error;
    engine::Engine& engine = windowed.engine;
    engine::Window* window = windowed.window.get();
    engine::Renderer* renderer = windowed.renderer;
    std::string& error = windowed.error;
    engine::EventLog log{{}};
    auto& ads = engine.AddSystem(std::make_unique<engine::AdService>(engine, log, engine::AdPolicy::Panel));

    auto& canvas = engine.CreateObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& cover = engine.CreateObject("cover", &canvas.GetTransform());
    cover.AddComponent<engine::RectTransform>().SetStretched();
    // Yellow has full red and no blue, so one channel tells the layers apart: high blue means the
    // light banner, low blue the game, and low red the dark panel.
    cover.AddComponent<engine::Image>().SetColor({1.0f, 0.9f, 0.0f, 1.0f});

    auto* input = engine.GetSystem<engine::Input>();
    auto* screen = engine.GetSystem<engine::Screen>();
    const testing_support::TempFolder folder("ad-panel");
    const auto path = folder / "ad-panel.png";
    // Each step is 1/60 of a second of game time, so 60 steps make one second however long they
    // really take.
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            window->PumpEvents(input, screen);
            engine.RunFrame(1.0f / 60.0f);
            window->Present();
        }
    };
    // Runs one more frame and reads it back as pixels. The picture is saved between drawing and
    // Present, because the back buffer's content is not defined after a swap.
    const auto shot = [&]() {
        window->PumpEvents(input, screen);
        engine.RunFrame(1.0f / 60.0f);
        EXPECT_TRUE(renderer->SaveScreenshot(path, error)) << error;
        window->Present();
        int width = 0;
        int height = 0;
        int channels = 0;
        // The last argument asks for four channels whatever the file holds, which is why the size
        // below uses 4 and not channels.
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
        EXPECT_NE(data, nullptr);
        std::vector<unsigned char> rgba;
        if (data != nullptr) {
            // The cast comes first so that the product is computed in size_t and not in int. After
            // a failed load the vector stays empty, and the callers assert on that.
            rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
            stbi_image_free(data);
        }
        return std::make_tuple(rgba, width, height);
    };

    ads.Init("key", {"r"}, {"b"}, {"i"}, false);
    ads.LoadBanner();
    // One second of game time passes between loading the banner and showing it.
    frames(60);
    ads.ShowBanner();
    {
        const auto [rgba, width, height] = shot();
        ASSERT_FALSE(rgba.empty());
        // Rows are counted from the top, so height - 8 lies eight rows above the bottom edge,
        // inside the strip.
        const glm::vec3 banner = PixelAt(rgba, width, width / 4, height - 8);
        EXPECT_GT(banner.b, 0.8f) << "a light strip, not the yellow game";
        const glm::vec3 game = PixelAt(rgba, width, width / 4, height / 2);
        EXPECT_LT(game.b, 0.3f) << "the game shows above the strip";
    }

    ASSERT_TRUE(ads.IsRewardedVideoAvailable());
    ads.ShowRewardedVideo();
    frames(2);
    {
        const auto [rgba, width, height] = shot();
        ASSERT_FALSE(rgba.empty());
        // The last row is the one where the banner was sampled, so the panel has to cover the
        // banner too.
        for (const int y : {height / 5, height / 2, height - 8}) {
            const glm::vec3 covered = PixelAt(rgba, width, width / 4, y);
            EXPECT_LT(covered.r, 0.2f) << "the panel covers the screen at y " << y;
        }
    }
    // The whole countdown in frames and five to spare: a length of 10 seconds would give 605. The
    // frames already run since the panel opened add to that margin.
    frames(static_cast<int>(engine::AdService::REWARDED_SECONDS * 60.0f) + 5);
    EXPECT_FALSE(ads.IsShowingPanel());
}

} // namespace
