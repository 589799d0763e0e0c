// What a player sees of the six materials in the sandbox: each its own colour, metals shining
// where stone does not, and the sun's shadow on the floor under a block.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <unistd.h>

#include "DisplaySupport.h"
#include "WindowedEngine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/data/Setting.h"
#include "game/entities/blocks/BlockSet.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/scenes/TestScene.h"

namespace {

using windowtest::WindowedEngine;

// The index is the material number handed to SetObjectMaterial, so the order matters: 0 is the
// stone the others are measured against, and 2 to 5 are the metals.
constexpr const char* MATERIALS[] = {"Stone", "Marble", "Iron", "Bronze", "Gold", "Platinum"};

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<glm::vec3> pixels; // 0..1, top row first
};

// Runs `frames` frames and reads back the last one through a PNG. Earlier frames are presented
// inside the loop, while the last is captured first and presented afterwards. When the picture
// cannot be loaded, `pixels` stays empty.
Frame Draw(WindowedEngine& windowed, int frames = 2) {
    Frame frame;
    // The process id keeps test programs running at the same time from overwriting each other's
    // picture.
    const auto path = std::filesystem::temp_directory_path() /
                      ("rubbledrop-materials-" + std::to_string(::getpid()) + ".png");
    for (int i = 0; i < frames; ++i) {
        windowed.window->PumpEvents(nullptr, nullptr);
        windowed.engine.RunFrame(1.0f / 60.0f);
        if (i + 1 < frames) {
            windowed.window->Present();
        }
    }
    std::string error;
    EXPECT_TRUE(windowed.renderer->SaveScreenshot(path, error)) << error;
    windowed.window->Present();
    int channels = 0;
    // The final 3 makes stb convert whatever the file holds to RGB, so the stride below is 3.
    // `channels` receives the file's own count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &frame.width, &frame.height, &channels, 3);
    std::filesystem::remove(path);
    if (data != nullptr) {
        const std::size_t count =
            static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
        for (std::size_t i = 0; i < count; ++i) {
            frame.pixels.emplace_back(data[i * 3] / 255.0f, data[i * 3 + 1] / 255.0f,
                                      data[i * 3 + 2] / 255.0f);
        }
        stbi_image_free(data);
    }
    return frame;
}

// Weighs the stored sRGB values without linearising them, which is enough for comparing pixels
// with each other. The weights add up to 1, so white gives 1.
float Luminance(const glm::vec3& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// sRGB (0..1) to CIELAB under D65.
glm::vec3 Lab(const glm::vec3& srgb) {
    // Undoes the sRGB curve, which is a straight line near black: 0.5 becomes about 0.214.
    const auto linear = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    const glm::vec3 l(linear(srgb.r), linear(srgb.g), linear(srgb.b));
    // Each row adds up to the D65 white (0.9505, 1, 1.089), so the divisions below bring white to
    // about 1 on every axis: L near 100, a and b near 0.
    const glm::vec3 xyz(0.4124f * l.r + 0.3576f * l.g + 0.1805f * l.b,
                        0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b,
                        0.0193f * l.r + 0.1192f * l.g + 0.9505f * l.b);
    // Near black a line replaces the cube root, whose slope would grow without bound. Black gives
    // 16/116, which makes L exactly 0.
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    const float fx = f(xyz.x / 0.95047f);
    const float fy = f(xyz.y);
    const float fz = f(xyz.z / 1.08883f);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

struct Looks {
    glm::vec3 mean{0.0f};
    float highlightRatio = 0.0f; // the 99th percentile of brightness over the median
};

// `mask` must have an entry for each pixel of `frame`. When it selects nothing, the result stays
// all zero.
Looks LooksOf(const Frame& frame, const std::vector<bool>& mask) {
    Looks looks;
    std::vector<float> brightness;
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        if (mask[i]) {
            looks.mean += frame.pixels[i];
            brightness.push_back(Luminance(frame.pixels[i]));
        }
    }
    if (brightness.empty()) {
        return looks;
    }
    looks.mean /= static_cast<float>(brightness.size());
    std::sort(brightness.begin(), brightness.end());
    const float median = brightness[brightness.size() / 2];
    // With 20001 pixels this takes the sorted entry 19800. Dividing by the median lets a dark
    // material be compared with a light one, and the lower bound avoids dividing by zero on a
    // black block.
    looks.highlightRatio = brightness[brightness.size() * 99 / 100] / std::max(median, 1e-3f);
    return looks;
}

class MaterialLooks : public ::testing::Test {
protected:
    void Load(engine::RenderQuality quality) {
        windowed = std::make_unique<WindowedEngine>();
        ASSERT_NE(windowed->window, nullptr) << windowed->error;
        windowed->renderer->SetQuality(quality);
        engine::Engine& engine = windowed->engine;
        engine.AddSystem(engine::PhysicsWorld::FromAssets(engine));
        game::BlockSet::RegisterAll(engine.GetResources(), setting);
        game::TestSceneSettings sandbox;
        sandbox.blockSet = "House";
        engine.RegisterScene("Test", game::MakeTestSceneBuilder(sandbox));
        engine.LoadScene("Test");
        engine.RunFrame(1.0f / 60.0f);
        set = engine.GetActiveScene()->Find("BlockSet");
        ASSERT_NE(set, nullptr);
        blocks = set->GetComponentsInChildren<game::BreakableObject>();
        ASSERT_FALSE(blocks.empty());
    }

    // Which pixels show the block: painted flat magenta for one frame.
    std::vector<bool> BlockMask() {
        // Unlit, so light and shadow cannot pull the colour below the thresholds. The mask is
        // reused on later frames, so block and camera must stay where they are. The magenta stays
        // on until Paint is called.
        auto magenta =
            std::make_shared<engine::Material>("mask", engine::MaterialShader::Unlit, glm::vec4(1, 0, 1, 1));
        for (game::BreakableObject* block : blocks) {
            for (engine::MeshRenderer* piece : block->pieceMeshRenderers) {
                piece->SetMaterials({magenta});
            }
        }
        const Frame frame = Draw(*windowed);
        std::vector<bool> mask(frame.pixels.size());
        for (std::size_t i = 0; i < mask.size(); ++i) {
            const glm::vec3 c = frame.pixels[i];
            // Blended edge pixels are left out: half magenta over mid grey is (0.75, 0.25, 0.75)
            // and fails all three tests.
            mask[i] = c.r > 0.9f && c.g < 0.1f && c.b > 0.9f;
        }
        return mask;
    }

    void Paint(int material) {
        for (game::BreakableObject* block : blocks) {
            block->SetObjectMaterial(material);
        }
    }

    // How many floor pixels are darker with the block there than without it, and how much.
    void FloorShade(const std::vector<bool>& mask, int& shadowed, float& darkening) {
        // Also replaces the magenta BlockMask left on the pieces.
        Paint(0);
        const Frame with = Draw(*windowed);
        set->SetActive(false);
        const Frame without = Draw(*windowed);
        set->SetActive(true);
        shadowed = 0;
        float withSum = 0.0f;
        float withoutSum = 0.0f;
        for (std::size_t i = 0; i < mask.size(); ++i) {
            const float a = Luminance(with.pixels[i]);
            const float b = Luminance(without.pixels[i]);
            // The margin ignores slight differences: where the open floor is 0.60, a pixel counts
            // below 0.51.
            if (!mask[i] && a < b * 0.85f) {
                ++shadowed;
                withSum += a;
                withoutSum += b;
            }
        }
        // A ratio of sums, so brighter floor weighs more. With no shadowed pixel it is 1, meaning
        // no darkening.
        darkening = withoutSum > 0.0f ? withSum / withoutSum : 1.0f;
    }

    // Declared before `windowed` because members are destroyed in reverse order.
    const game::Setting setting{}; // outlives the blocks, which keep a pointer to it
    // Opened by Load, so only the child that runs on its own display opens a window: the parent
    // would open one on whatever display it inherited and keep that session's libraries loaded.
    std::unique_ptr<WindowedEngine> windowed;
    engine::SceneObject* set = nullptr;
    std::vector<game::BreakableObject*> blocks;
};

TEST_F(MaterialLooks, SixMaterialsDifferMetalsShineAndTheBlockShadowsTheFloor) {
    WINDOW_TEST_IN_CHILD();
    Load(engine::RenderQuality::High);
    const std::vector<bool> mask = BlockMask();
    const auto blockPixels = std::count(mask.begin(), mask.end(), true);
    // Too small a mask would make the means and percentiles below meaningless.
    ASSERT_GT(blockPixels, 20000) << "the house fills a good part of the view";

    std::array<Looks, 6> looks;
    for (int m = 0; m < 6; ++m) {
        Paint(m);
        looks[m] = LooksOf(Draw(*windowed), mask);
        const glm::vec3 lab = Lab(looks[m].mean);
        std::printf("%-8s mean sRGB (%.3f %.3f %.3f) Lab (%.1f %.1f %.1f) p99/median %.3f\n", MATERIALS[m],
                    looks[m].mean.r, looks[m].mean.g, looks[m].mean.b, lab.x, lab.y, lab.z,
                    looks[m].highlightRatio);
    }
    // Starting `b` after `a` compares each of the 15 pairs once, by straight distance in Lab.
    for (int a = 0; a < 6; ++a) {
        for (int b = a + 1; b < 6; ++b) {
            const float distance = glm::length(Lab(looks[a].mean) - Lab(looks[b].mean));
            EXPECT_GE(distance, 15.0f) << MATERIALS[a] << " and " << MATERIALS[b] << " look alike";
        }
    }
    // Marble, at 1, is not held to this. If stone's ratio were 1.2, each metal would need 1.5.
    for (int metal = 2; metal < 6; ++metal) {
        EXPECT_GE(looks[metal].highlightRatio, 1.25f * looks[0].highlightRatio)
            << MATERIALS[metal] << " does not shine more than stone";
    }

    int shadowed = 0;
    float darkening = 1.0f;
    FloorShade(mask, shadowed, darkening);
    std::printf("shadowed floor pixels %d, at %.2f of their open brightness\n", shadowed, darkening);
    EXPECT_GT(shadowed, 1000) << "the house casts a shadow on the floor";
    EXPECT_LT(darkening, 0.8f);
}

TEST_F(MaterialLooks, LowQualityDrawsNoShadow) {
    WINDOW_TEST_IN_CHILD();
    Load(engine::RenderQuality::Low);
    const std::vector<bool> mask = BlockMask();
    int shadowed = 0;
    float darkening = 1.0f;
    FloorShade(mask, shadowed, darkening);
    // The strict mask leaves blended edge pixels outside it, and these change when the block is
    // hidden, so the limit is not zero.
    EXPECT_LT(shadowed, 200) << "only the block's edges may differ";
}

} // namespace
