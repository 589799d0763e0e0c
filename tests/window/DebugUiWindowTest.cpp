// The debug windows through Dear ImGui in a real window, over a canvas that draws with Dear ImGui
// draw lists too: both show, and a press on a debug window reaches neither the canvas nor the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include "DisplaySupport.h"
#include "KeptSubscriptions.h"
#include "Pixels.h"
#include "TempFolder.h"
#include "WindowedEngine.h"
#include "engine/Engine.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/debug/DebugPanel.h"
#include "engine/debug/DebugUi.h"
#include "engine/debug/ImGuiDebugBackend.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

namespace {

using windowtest::PixelAt;
using windowtest::WindowedEngine;

// First a screenshot shows both layers drawn, then two presses show who receives them: one on the
// debug window, which must swallow it, and one on the bare canvas, which must reach the button.
TEST(DebugUiWindow, DebugWindowsDrawOverTheCanvasAndKeepTheirPresses) {
    WINDOW_TEST_IN_CHILD();
    WindowedEngine windowed;
    ASSERT_NE(windowed.window, nullptr) << windowed.error;
    engine::Engine& engine = windowed.engine;
    engine::Window* window = windowed.window.get();
    engine::Renderer* renderer = windowed.renderer;
    std::string& error = windowed.error;
    auto* debugUi = engine.GetSystem<engine::DebugUi>();
    auto backend =
        std::make_unique<engine::ImGuiDebugBackend>(window->GetSdlWindow(), window->GetGlContext());
    // The tap captures the raw pointer while the unique_ptr still holds the backend, since the
    // move below empties it. The pointer is good only as long as debugUi keeps the backend.
    window->SetEventTap([imgui = backend.get()](const SDL_Event& event) { imgui->ProcessEvent(event); });
    debugUi->AttachBackend(std::move(backend));
    debugUi->SetEnabled(true);
    debugUi->SetVisible(true);
    auto debugWindow = debugUi->AddWindow("Debug options", [](engine::DebugPanel& panel) {
        panel.Text("Level 1");
        (void)panel.Button("Load level");
    });

    // A yellow button over the whole screen.
    auto& canvas = engine.CreateObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& cover = engine.CreateObject("cover", &canvas.GetTransform());
    cover.AddComponent<engine::RectTransform>().SetPinned({0.5f, 0.5f}, {0.0f, 0.0f}, {540.0f, 960.0f});
    cover.AddComponent<engine::Image>().SetColor({1.0f, 0.9f, 0.0f, 1.0f});
    int clicks = 0;
    testing_support::KeptSubscriptions kept;
    // The handler counts through a reference, so clicks is declared before the holder of the
    // subscription and outlives it.
    kept.Keep(cover.AddComponent<engine::Button>().onClick.Subscribe([&] { ++clicks; }));

    auto* input = engine.GetSystem<engine::Input>();
    auto* screen = engine.GetSystem<engine::Screen>();
    const testing_support::TempFolder folder("debug-ui");
    const auto path = folder / "debug-ui.png";
    // The screenshot is taken after drawing and before Present, while the frame is still in the
    // back buffer.
    auto frame = [&](bool screenshot = false) {
        window->PumpEvents(input, screen);
        engine.RunFrame(1.0f / 60.0f);
        if (screenshot) {
            EXPECT_TRUE(renderer->SaveScreenshot(path, error)) << error;
        }
        window->Present();
    };
    // Two frames let the debug window settle its size and place; the third is the one saved.
    for (int i = 0; i < 3; ++i) {
        frame(i == 2);
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(data, nullptr);
    const std::vector<unsigned char> rgba(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);

    // Dear ImGui places the first window 10 points from the top-left corner.
    const glm::vec3 onWindow = PixelAt(rgba, width, 40, 40);
    EXPECT_LT(onWindow.r, 0.5f) << "the debug window lies over the canvas";
    // Far from the debug window. The limits that follow describe the button's yellow: high red and
    // green, little blue.
    const glm::vec3 onCanvas = PixelAt(rgba, width, 400, 600);
    EXPECT_GT(onCanvas.r, 0.8f) << "the canvas still draws";
    EXPECT_GT(onCanvas.g, 0.7f);
    EXPECT_LT(onCanvas.b, 0.3f);

    // The picture counts rows from the top and the pointer from the bottom. In a window 960 high,
    // row 40 becomes y 920, the same spot that was sampled above.
    const glm::vec2 windowPoint(40.0f, static_cast<float>(height) - 40.0f); // pixels from the bottom
    EXPECT_TRUE(debugUi->CapturesPointer(windowPoint));
    EXPECT_FALSE(debugUi->CapturesPointer({400.0f, 300.0f}));
    int gamePresses = 0;
    // Counts the presses that get through to the game, past both the debug window and the canvas.
    kept.Keep(input->fingerDown.Subscribe([&](const engine::Finger&) { ++gamePresses; }));
    // Down and up each get a frame of their own, so they arrive as two separate steps of a press.
    input->DeviceFingerDown(0, windowPoint);
    frame();
    input->DeviceFingerUp(0, windowPoint);
    frame();
    EXPECT_EQ(clicks, 0) << "the press on the debug window does not reach the canvas";
    input->DeviceFingerDown(0, {400.0f, 300.0f});
    frame();
    input->DeviceFingerUp(0, {400.0f, 300.0f});
    frame();
    // Proves that the button does answer a press, so the zero above is the work of the debug
    // window and not of a dead button.
    EXPECT_EQ(clicks, 1);
    // Covers both presses: the debug window kept the first and the canvas button the second.
    EXPECT_EQ(gamePresses, 0);

    // The tap goes first, because it holds a raw pointer to the backend that the next call makes
    // debugUi give up.
    window->SetEventTap({});
    debugUi->AttachBackend(nullptr);
}

// A touch plays the mouse for Dear ImGui (its SDL backend reads only the mouse), and while the
// console takes all input the touch reaches neither the canvas nor the game.
TEST(DebugUiWindow, ATouchPressesADebugWindowsButtonAndNothingElse) {
    WINDOW_TEST_IN_CHILD();
    WindowedEngine windowed;
    ASSERT_NE(windowed.window, nullptr) << windowed.error;
    engine::Engine& engine = windowed.engine;
    engine::Window* window = windowed.window.get();
    auto* debugUi = engine.GetSystem<engine::DebugUi>();
    auto backend =
        std::make_unique<engine::ImGuiDebugBackend>(window->GetSdlWindow(), window->GetGlContext());
    window->SetEventTap([imgui = backend.get()](const SDL_Event& event) { imgui->ProcessEvent(event); });
    debugUi->AttachBackend(std::move(backend));
    debugUi->SetEnabled(true);
    debugUi->SetVisible(true);
    // Claims the presses beside the debug windows as well. That is what the second touch tests; in
    // the test above such a press went through to the canvas.
    debugUi->SetTakesAllInput(true);
    int presses = 0;
    // The callback is the window's drawing code and runs again as the window is drawn; Button
    // returns true in the pass where a press is completed, so each press adds one.
    auto debugWindow = debugUi->AddWindow("Debug options", [&](engine::DebugPanel& panel) {
        if (panel.Button("Press")) {
            ++presses;
        }
    });
    int gamePresses = 0;
    auto* input = engine.GetSystem<engine::Input>();
    testing_support::KeptSubscriptions kept;
    kept.Keep(input->fingerDown.Subscribe([&](const engine::Finger&) { ++gamePresses; }));
    auto* screen = engine.GetSystem<engine::Screen>();
    auto frame = [&] {
        window->PumpEvents(input, screen);
        engine.RunFrame(1.0f / 60.0f);
        window->Present();
    };
    // Queues an SDL finger event at a point counted from the window's top-left corner. It has no
    // effect until the next frame pumps events, so a call to frame has to follow it.
    auto touch = [&](Uint32 type, float x, float y) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window->GetSdlWindow(), &width, &height);
        SDL_Event event{};
        event.type = type;
        // Down and up carry the same ids, which makes them one finger's touch.
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = 1;
        // SDL gives finger positions as fractions of the window, from 0 to 1: x 270 in a window
        // 540 wide becomes 0.5.
        event.tfinger.x = x / static_cast<float>(width);
        event.tfinger.y = y / static_cast<float>(height);
        SDL_PushEvent(&event);
    };
    // The window has to be laid out before the touch, or there would be no button under the point.
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    // The first window stands 10 points from the corner; its first widget, the button, lies
    // under its title bar.
    touch(SDL_FINGERDOWN, 30.0f, 46.0f);
    frame();
    // A Dear ImGui button answers on release, so the count is read after this event; the second
    // frame leaves room for the release to arrive.
    touch(SDL_FINGERUP, 30.0f, 46.0f);
    frame();
    frame();
    EXPECT_EQ(presses, 1) << "the touch pressed the button";
    touch(SDL_FINGERDOWN, 300.0f, 700.0f); // on the game, away from every debug window
    frame();
    touch(SDL_FINGERUP, 300.0f, 700.0f);
    frame();
    frame();
    // Still the one from before: the touch on the game pressed no button.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(gamePresses, 0) << "the console takes every press while it shows";

    // Same order as above: the tap's raw pointer must go before the backend does.
    window->SetEventTap({});
    debugUi->AttachBackend(nullptr);
}

// An overlay's text draws in its rectangle with its style, also while the windows are hidden.
TEST(DebugUiWindow, AnOverlayDrawsItsTextInItsCornerWithTheWindowsHidden) {
    WINDOW_TEST_IN_CHILD();
    WindowedEngine windowed;
    ASSERT_NE(windowed.window, nullptr) << windowed.error;
    engine::Engine& engine = windowed.engine;
    engine::Window* window = windowed.window.get();
    engine::Renderer* renderer = windowed.renderer;
    std::string& error = windowed.error;
    auto* debugUi = engine.GetSystem<engine::DebugUi>();
    // No event tap is set, as this test sends no input and needs the backend just for drawing.
    debugUi->AttachBackend(
        std::make_unique<engine::ImGuiDebugBackend>(window->GetSdlWindow(), window->GetGlContext()));
    // Enabled but never made visible, so the debug window stays hidden while the overlay must
    // still draw.
    debugUi->SetEnabled(true);
    auto debugWindow =
        debugUi->AddWindow("Debug options", [](engine::DebugPanel& panel) { panel.Text("hidden"); });
    // Pure green can be counted by colour alone, since nothing else in this test sets that colour.
    const engine::DebugTextStyle green{24.0f, {0.0f, 1.0f, 0.0f, 1.0f}, true};
    auto overlay = debugUi->AddOverlay([&](engine::DebugOverlay& o) {
        o.Label({0.0f, 0.0f}, {100.0f, 50.0f}, "FPS: 60", green);
    });

    const testing_support::TempFolder folder("debug-overlay");
    const auto path = folder / "debug-overlay.png";
    for (int i = 0; i < 3; ++i) {
        window->PumpEvents(engine.GetSystem<engine::Input>(), engine.GetSystem<engine::Screen>());
        engine.RunFrame(1.0f / 60.0f);
        // Saved on the third frame, before Present, when the overlay has been through two full
        // frames.
        if (i == 2) {
            EXPECT_TRUE(renderer->SaveScreenshot(path, error)) << error;
        }
        window->Present();
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(data, nullptr);
    const std::vector<unsigned char> rgba(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);

    // The right and bottom limits are left out of the count, so neighbouring areas such as 0 to
    // 100 and 100 to 300 share no pixel.
    auto greenPixels = [&](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const glm::vec3 c = PixelAt(rgba, width, x, y);
                // The whole chain of comparisons is the condition of the ?:, so a pixel adds 1 or
                // 0. Edge pixels blended with the background can fall short of the limits and go
                // uncounted.
                count += c.g > 0.8f && c.r < 0.3f && c.b < 0.3f ? 1 : 0;
            }
        }
        return count;
    };
    // The area has 100 * 50 = 5000 pixels, so the text has to fill just over 3 percent of it with
    // clear green.
    EXPECT_GT(greenPixels(0, 0, 100, 50), 150) << "bold green text in the corner";
    // This strip lies right of the rectangle and the next one below it. A single green pixel in
    // either means the text ran out of its bounds.
    EXPECT_EQ(greenPixels(100, 0, 300, 50), 0) << "nothing beyond its rectangle";
    EXPECT_EQ(greenPixels(0, 50, 100, 100), 0);

    debugUi->AttachBackend(nullptr);
}

} // namespace
