/*
 * Draws small scenes in a real window, saves a frame to a PNG, reads it back through stb_image and
 * checks sampled pixels and the renderer's draw counts. The fixture's Draw owns the whole path: it
 * opens an engine and window, adds a sky, lets a callback build the scene, runs the frames, then
 * saves and loads the last one. DrawScene supplies such a callback for both the picture test and
 * the draw-call test. The last test sets up its own engine with a camera and no sky, and compares
 * the brightest pixels of the two screen halves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <stb/stb_image.h>
#include <unistd.h>

#include "DisplaySupport.h"
#include "TempFolder.h"
#include "WindowedEngine.h"
#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/render/GlDevice.h"
#include "engine/render/GradientSky.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

namespace {

using windowtest::WindowedEngine;

// The strongest channel tells the surfaces apart: blue for the upper sky, green for the floor, red
// for the block. The lower sky is red-dominant too, so a check for the block must also look at
// green.
const glm::vec4 SKY_BOTTOM{0.9f, 0.6f, 0.2f, 1.0f};
const glm::vec4 SKY_TOP{0.1f, 0.2f, 0.8f, 1.0f};
const glm::vec4 FLOOR{0.2f, 0.7f, 0.2f, 1.0f};
const glm::vec4 BLOCK{0.9f, 0.1f, 0.1f, 1.0f};

// Rows are stored top first, four bytes a pixel, without padding. A default Picture has zero size
// and no pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    // Pixel at (x, y), y from the top.
    [[nodiscard]] glm::vec3 At(int x, int y) const {
        // x and y must lie inside the picture, so tests assert its size before sampling. At a
        // width of 540, pixel (40, 150) starts at byte (150 * 540 + 40) * 4 = 324160.
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
    }
};

Picture Load(const std::filesystem::path& path) {
    Picture picture;
    int channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds, which the indexing in At
    // relies on; channels only receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
    if (data != nullptr) {
        // The pixels are copied because stb_image owns its buffer, which must go back through
        // stbi_image_free.
        picture.rgba.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 4);
        stbi_image_free(data);
    }
    return picture;
}

// The strongest channel: 0 red, 1 green, 2 blue.
int Dominant(const glm::vec3& c) {
    // Ties go to the earlier channel, so a pure grey counts as red.
    return c.r >= c.g && c.r >= c.b ? 0 : (c.g >= c.b ? 1 : 2);
}

class WindowRender : public ::testing::Test {
protected:
    // Opens a window, adds the sky and what `build` makes, draws `frames` frames and saves the last.
    Picture Draw(int frames, engine::RenderStats& stats, const std::function<void(engine::Engine&)>& build) {
        WindowedEngine windowed;
        // EXPECT and an early return stand in for ASSERT, which cannot be used in a function that
        // returns a value. The caller's size assertion then stops the test on the empty picture.
        EXPECT_NE(windowed.window, nullptr) << windowed.error;
        if (!windowed.window) {
            return {};
        }
        engine::Engine& engine = windowed.engine;
        engine::Window* window = windowed.window.get();
        engine::Renderer* renderer = windowed.renderer;
        std::string& error = windowed.error;

        engine.CreateObject("sky").AddComponent<engine::GradientSky>(
            engine::Gradient::Vertical(SKY_BOTTOM, SKY_TOP));
        build(engine);

        auto* input = engine.GetSystem<engine::Input>();
        auto* screen = engine.GetSystem<engine::Screen>();
        const testing_support::TempFolder folder("window");
        const auto path = folder / "window.png";
        // The step is a fixed 1/60 s, so the pictures do not depend on how fast the machine draws.
        // frames must be at least 1, or no screenshot is written.
        for (int i = 0; i < frames; ++i) {
            window->PumpEvents(input, screen);
            engine.RunFrame(1.0f / 60.0f);
            // The save comes after the frame is drawn and before Present, since OpenGL leaves the
            // back buffer's contents undefined after a swap.
            if (i + 1 == frames) {
                EXPECT_TRUE(renderer->SaveScreenshot(path, error)) << error;
            }
            window->Present();
        }
        stats = renderer->GetStats();
        Picture picture = Load(path);
        return picture;
    }

    // The floor, a block of piecesPerSide^3 pieces and a white bar with a hole cut in it.
    Picture DrawScene(int piecesPerSide, int frames, engine::RenderStats& stats) {
        // Capturing by reference is fine here: Draw calls the callback before it returns, while
        // piecesPerSide is still alive.
        return Draw(frames, stats, [&](engine::Engine& engine) {
            auto& light = engine.CreateObject("light");
            light.GetTransform().SetEulerAngles({60.0f, 20.0f, 0.0f});
            light.AddComponent<engine::Light>();
            auto& floor = engine.CreateObject("floor");
            floor.AddComponent<engine::MeshFilter>(engine::meshes::MakePlane(60.0f));
            floor.AddComponent<engine::MeshRenderer>(
                std::make_shared<engine::Material>("floor", engine::MaterialShader::Unlit, FLOOR));
            // All pieces share one mesh and one material, which lets the renderer draw them as a
            // single batch; the draw-call limits in the tests depend on it.
            auto cube = engine::meshes::MakeBox();
            auto red = std::make_shared<engine::Material>("block", engine::MaterialShader::Unlit, BLOCK);
            // The block keeps an edge of 6 units however finely it is cut: 8 pieces a side are
            // spaced 0.75 apart, 25 pieces 0.24.
            const float size = 6.0f / static_cast<float>(piecesPerSide);
            auto& block = engine.CreateObject("block");
            for (int x = 0; x < piecesPerSide; ++x) {
                for (int y = 0; y < piecesPerSide; ++y) {
                    for (int z = 0; z < piecesPerSide; ++z) {
                        auto& piece = engine.CreateObject("piece", &block.GetTransform());
                        // Centres the block on x and z and stands it on y = 0. With 8 a side, x
                        // runs from (0 - 4) * 0.75 + 0.375 = -2.625 to 2.625, and y from 0.375 to
                        // 5.625.
                        piece.GetTransform().SetLocalPosition(
                            glm::vec3(x - piecesPerSide / 2.0f, y, z - piecesPerSide / 2.0f) * size +
                            size / 2.0f);
                        piece.GetTransform().SetLocalScale(glm::vec3(size * 0.95f));
                        piece.AddComponent<engine::MeshFilter>(cube);
                        piece.AddComponent<engine::MeshRenderer>(red);
                    }
                }
            }
            // A white bar at the top of the screen with a hole cut in its middle.
            auto& canvas = engine.CreateObject("canvas");
            canvas.AddComponent<engine::Canvas>();
            auto& hole = engine.CreateObject("hole", &canvas.GetTransform());
            hole.AddComponent<engine::RectTransform>().SetPinned({0.5f, 1.0f}, {0.0f, -50.0f},
                                                                 {60.0f, 60.0f});
            hole.AddComponent<engine::Image>();
            hole.AddComponent<engine::Mask>();
            auto& bar = engine.CreateObject("bar", &canvas.GetTransform());
            bar.AddComponent<engine::RectTransform>().SetPinned({0.5f, 1.0f}, {0.0f, -50.0f},
                                                                {540.0f, 100.0f});
            // The bar is the hole's sibling, not its child, and MaskTest::Outside keeps it from
            // being drawn where the hole lies.
            bar.AddComponent<engine::Image>().maskTest = engine::MaskTest::Outside;
            auto& label = engine.CreateObject("label", &canvas.GetTransform());
            // Centred on x = 270, the 400 wide box spans 70 to 470, so the sky sample at (40, 150)
            // stays clear of it.
            label.AddComponent<engine::RectTransform>().SetPinned({0.5f, 1.0f}, {0.0f, -150.0f},
                                                                  {400.0f, 60.0f});
            label.AddComponent<engine::Text>("FPS 60").fontSize = 40;
        });
    }
};

TEST_F(WindowRender, ScreenshotShowsSkyFloorBlockAndUi) {
    WINDOW_TEST_IN_CHILD();
    engine::RenderStats stats;
    const Picture picture = DrawScene(8, 3, stats);
    // A failed Draw returns a picture of width 0, so these assertions also keep At from indexing
    // an empty vector.
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    // The sky beyond the floor's far edge: blue near the top of the screen.
    EXPECT_EQ(Dominant(picture.At(40, 150)), 2) << "sky";
    // The floor in front of the camera, at the bottom.
    EXPECT_EQ(Dominant(picture.At(40, 930)), 1) << "floor";
    // The block in the middle of the view.
    const glm::vec3 block = picture.At(200, 450);
    // The horizon colour has the same red of 0.9 but a green of 0.6, so it takes the green limit
    // below to prove that this is the block.
    EXPECT_GT(block.r, 0.7f) << "block";
    EXPECT_LT(block.g, 0.3f);
    // The white bar, and the sky through the hole cut in it.
    EXPECT_GT(picture.At(60, 50).g, 0.95f);
    // The sky's green lies between 0.2 and 0.6, while the white bar would give 1.0.
    EXPECT_LT(picture.At(270, 50).g, 0.9f) << "the mask's hole shows what is behind the bar";
    // The block is 8 * 8 * 8 = 512 pieces, so one that failed to batch would go far over this
    // limit.
    EXPECT_LE(stats.sceneDrawCalls, 3) << "sky, floor and the block's one batch";
    EXPECT_GT(stats.uiDrawCalls, 0);
}

// A shop list clipped by its viewport and the tutorial's cut-out (a hole mask holding the
// darkening overlay) in one canvas: each mask clips only its own children.
TEST_F(WindowRender, TwoMasksInOneCanvasClipOnlyTheirOwnChildren) {
    WINDOW_TEST_IN_CHILD();
    engine::RenderStats stats;
    const Picture picture = Draw(2, stats, [](engine::Engine& engine) {
        auto& canvas = engine.CreateObject("canvas");
        canvas.AddComponent<engine::Canvas>();
        // With pivot and anchor both at (0, 0), min is the offset of the object's lower-left
        // corner from its parent's, with y pointing up.
        auto place = [&](engine::SceneObject& parent, const char* name, glm::vec2 min, glm::vec2 size,
                         glm::vec4 color) -> engine::SceneObject& {
            auto& object = engine.CreateObject(name, &parent.GetTransform());
            auto& rt = object.AddComponent<engine::RectTransform>();
            rt.pivot = {0.0f, 0.0f};
            rt.SetPinned({0.0f, 0.0f}, min, size);
            object.AddComponent<engine::Image>().SetColor(color);
            return object;
        };
        auto& viewport = place(canvas, "viewport", {20, 600}, {200, 200}, glm::vec4(1.0f));
        viewport.AddComponent<engine::Mask>();
        // The offset cancels the viewport's position, so the rows would cover the whole 540 x 960
        // canvas; only the mask holds them to x 20 to 220, y 600 to 800.
        place(viewport, "rows", {-20, -600}, {540, 960}, {0.0f, 1.0f, 0.0f, 1.0f});
        auto& hole = place(canvas, "hole", {300, 100}, {100, 100}, glm::vec4(1.0f));
        hole.AddComponent<engine::Mask>();
        // Again the offset cancels the parent's, and the half-transparent black covers the whole
        // canvas. The Outside test set below leaves it out only within the hole, x 300 to 400, y
        // 100 to 200.
        auto& overlay = place(hole, "overlay", {-300, -100}, {540, 960}, {0.0f, 0.0f, 0.0f, 0.5f});
        overlay.GetComponent<engine::Image>()->maskTest = engine::MaskTest::Outside;
    });
    ASSERT_EQ(picture.width, 540);
    // Screen rows count from the top; the canvas's y from the bottom.
    const glm::vec3 inHole = picture.At(350, 960 - 150);
    // Under the overlay the sky's red could reach at most 0.9 * 0.5 = 0.45, so more than 0.6 means
    // the overlay is absent here.
    EXPECT_GT(inHole.r, 0.6f) << "the sky, undarkened and without the list's green, through the hole";
    EXPECT_NE(Dominant(inHole), 1);
    const glm::vec3 inList = picture.At(120, 960 - 700);
    // Full green under half-transparent black gives about 0.5. Bare rows would read 1.0, and
    // darkened sky without rows at most 0.3, so the two limits catch both cases.
    EXPECT_GT(inList.g, 0.35f) << "the list's rows inside its viewport";
    EXPECT_LT(inList.g, 0.65f) << "darkened: the overlay has no hole where the list is";
    EXPECT_LT(inList.r, 0.2f);
    const glm::vec3 elsewhere = picture.At(100, 960 - 300);
    EXPECT_LT(elsewhere.r, 0.45f) << "the overlay darkens the sky";
    EXPECT_NE(Dominant(elsewhere), 1) << "no rows outside the list's viewport";
}

TEST_F(WindowRender, SixteenThousandPiecesStayWithinTheDrawCallBudget) {
    WINDOW_TEST_IN_CHILD();
    engine::RenderStats stats;
    const Picture picture = DrawScene(25, 2, stats); // 15,625 pieces
    ASSERT_EQ(picture.width, 540);
    // 25 * 25 * 25 pieces plus the floor make 15,626. Two frames were drawn, so the count must
    // cover one frame, not a running total.
    EXPECT_EQ(stats.instances, 15626u);
    EXPECT_LE(stats.sceneDrawCalls, 3);
    EXPECT_LE(stats.DrawCalls(), 24);
    EXPECT_GT(picture.At(200, 450).r, 0.7f);
}

// The brightest pixel of the columns [from, to): its channels' sum and the pixel.
glm::vec3 Brightest(const Picture& picture, int from, int to) {
    // Only the pixel is returned, so callers add up its channels themselves. An empty or wholly
    // black range gives black, and among equals the first one found, row by row from the top,
    // stays.
    glm::vec3 best(0.0f);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = from; x < to; ++x) {
            const glm::vec3 c = picture.At(x, y);
            if (c.r + c.g + c.b > best.r + best.g + best.b) {
                best = c;
            }
        }
    }
    return best;
}

TEST(WindowLooks, AGlossyMetalShinesWhereAMatteBoxOfItsColourDoesNot) {
    WINDOW_TEST_IN_CHILD();
    WindowedEngine windowed;
    ASSERT_NE(windowed.window, nullptr) << windowed.error;
    engine::Engine& engine = windowed.engine;
    engine::Window* window = windowed.window.get();
    engine::Renderer* renderer = windowed.renderer;
    std::string& error = windowed.error;

    auto& camera = engine.CreateObject("camera");
    camera.GetTransform().SetPosition({0.0f, 6.0f, -6.0f});
    camera.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
    camera.AddComponent<engine::Camera>();
    // The light mirrors into the camera off the middle of the right box's top face.
    const glm::vec3 toCamera = glm::normalize(glm::vec3(0.0f, 6.0f, -6.0f) - glm::vec3(1.5f, 1.0f, 0.0f));
    // Mirroring about the face's upward normal keeps y and flips x and z: toCamera is about
    // (-0.19, 0.63, -0.75), toLight about (0.19, 0.63, 0.75).
    const glm::vec3 toLight(toCamera.x * -1.0f, toCamera.y, toCamera.z * -1.0f);
    auto& light = engine.CreateObject("light");
    // Negated because the light must face the way its rays travel, from the light towards the box.
    light.GetTransform().LookAt(-toLight);
    light.AddComponent<engine::Light>();

    const glm::vec4 bronze{0.5f, 0.35f, 0.15f, 1.0f};
    auto matte = std::make_shared<engine::Material>("matte", engine::MaterialShader::Lit, bronze);
    auto metal = std::make_shared<engine::Material>("metal", engine::MaterialShader::Lit, bronze);
    // Both materials start from the same bronze, so these two values are the only difference the
    // test measures.
    metal->SetFloat(engine::Material::METALLIC, 1.0f);
    metal->SetFloat(engine::Material::GLOSSINESS, 0.8f);
    auto cube = engine::meshes::MakeBox(glm::vec3(2.0f));
    // The boxes span x -2.5 to -0.5 and 0.5 to 2.5; the gap around x = 0 keeps each in its own
    // half of the picture.
    for (const auto& [x, material] : {std::pair{-1.5f, matte}, std::pair{1.5f, metal}}) {
        // The camera looks along +z: the metal is on the right half of the screen.
        auto& box = engine.CreateObject("box");
        box.GetTransform().SetPosition({x, 0.0f, 0.0f});
        box.AddComponent<engine::MeshFilter>(cube);
        box.AddComponent<engine::MeshRenderer>(material);
    }

    const testing_support::TempFolder folder("looks");
    const auto path = folder / "looks.png";
    window->PumpEvents(nullptr, nullptr);
    engine.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(renderer->SaveScreenshot(path, error)) << error;
    window->Present();
    const Picture picture = Load(path);
    ASSERT_GT(picture.width, 0);

    // Whole halves are searched, so the highlight's exact pixel need not be known. A sky would
    // spoil this, as it could be brighter than the matte box.
    const glm::vec3 dull = Brightest(picture, 0, picture.width / 2);
    const glm::vec3 shine = Brightest(picture, picture.width / 2, picture.width);
    EXPECT_LT(dull.g, 0.6f) << "the matte box shows its lit colour at most";
    EXPECT_GT(shine.g, 0.9f) << "the metal's highlight burns out";
    // The bronze's channels add up to 1.0, so if the matte box shows just that colour, the
    // highlight must exceed 1.5 of a possible 3.
    EXPECT_GT(shine.r + shine.g + shine.b, 1.5f * (dull.r + dull.g + dull.b));
}

} // namespace
