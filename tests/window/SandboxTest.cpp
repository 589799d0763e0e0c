/*
 * Plays the sample scene without a window and checks what a tap does to the block, how the
 * renderer groups the pieces and what the FPS label says. Each test calls Load first, because
 * block and camera stay null until then and Freed and OnScreen dereference them. Taps are only
 * queued, so a test turns a world point into a pixel, queues it, runs some frames and then counts.
 * Time passes only through Run, in fixed steps of 1/60 s.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/scenes/TestScene.h"
#include "utils/LayerNames.h"

namespace {

class Sandbox : public ::testing::Test {
protected:
    void Load(game::TestSceneSettings settings) {
        engine::AddPlatformSystems(engine);
        engine.AddSystem(engine::PhysicsWorld::FromAssets(engine));
        engine.RegisterScene("Test", game::MakeTestSceneBuilder(settings));
        engine.LoadScene("Test");
        Run(2);
        block = engine.GetActiveScene()->Find("Block"); // the one block of the sample set
        ASSERT_NE(block, nullptr);
        camera = engine.GetActiveScene()->Find("Main Camera")->GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }
    // Tells a freed piece by its layer alone. The loop sees only the block's children, so the
    // count relies on freed pieces keeping the block as their parent.
    int Freed() const {
        int freed = 0;
        for (const auto& piece : block->GetChildren()) {
            freed += piece->GetLayer() == utils::LayerNames::ACTİVE_PİECES_INT ? 1 : 0;
        }
        return freed;
    }
    glm::vec2 OnScreen(const glm::vec3& world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }

    engine::Engine engine;
    engine::SceneObject* block = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(Sandbox, TapFreesThePiecesAroundTheHitAndTheyFallAndPile) {
    Load({.pieces = 512, .freeRadius = 1.1f, .blockWidth = 6.0f});
    ASSERT_EQ(block->GetChildren().size(), 512u);
    auto* input = engine.GetSystem<engine::Input>();

    input->QueueTap(OnScreen({20.0f, 1.0f, 0.0f})); // beside the block
    Run(3);
    EXPECT_EQ(Freed(), 0) << "a tap beside the block frees nothing";

    // The middle of the block's front face, where the pieces meet at x = 0.
    input->QueueTap(OnScreen({0.0f, 3.0f, -3.0f}));
    Run(3);
    const int freed = Freed();
    EXPECT_GT(freed, 3);
    EXPECT_LT(freed, 60) << "only the pieces within the sphere go";
    ASSERT_FALSE(engine.GetSystem<engine::Audio>()->GetPlayed().empty()) << "the break is heard";

    // Taken before the long run, as the shared mark for the fall. After 240 more frames, 4 s of
    // simulated time, a piece counts as fallen when it lies over 0.5 below this: with a highest of
    // 4.0, one at 3.4 counts and one at 3.6 does not.
    float highest = 0.0f;
    for (const auto& piece : block->GetChildren()) {
        if (piece->GetLayer() == utils::LayerNames::ACTİVE_PİECES_INT) {
            highest = std::max(highest, piece->GetTransform().GetPosition().y);
        }
    }
    Run(240);
    int fallen = 0;
    for (const auto& piece : block->GetChildren()) {
        if (piece->GetLayer() != utils::LayerNames::ACTİVE_PİECES_INT) {
            continue;
        }
        const float y = piece->GetTransform().GetPosition().y;
        EXPECT_GT(y, -0.1f) << "a freed piece stays on the floor or the pile";
        fallen += y < highest - 0.5f ? 1 : 0;
    }
    // The division drops the remainder: with 7 freed pieces, 7 / 2 is 3, so at least 4 must have
    // fallen.
    EXPECT_GT(fallen, freed / 2) << "the freed pieces fell";
}

TEST_F(Sandbox, SixteenThousandPiecesGatherIntoAFewBatches) {
    Load({.pieces = 16000, .freeRadius = 1.1f, .blockWidth = 6.0f});
    EXPECT_EQ(block->GetChildren().size(), 16000u);
    const auto& frame = engine.GetSystem<engine::Renderer>()->BuildFrame();
    // Floor (two materials), fog, two piece materials.
    EXPECT_EQ(frame.batches.size(), 5u);
    // The limit leaves room for one draw call beyond the five batches, and does not grow with the
    // number of pieces.
    EXPECT_LE(engine.GetSystem<engine::Renderer>()->GetStats().sceneDrawCalls, 6);
}

TEST_F(Sandbox, FpsLabelCountsFrames) {
    Load({.pieces = 8, .freeRadius = 1.1f, .blockWidth = 6.0f});
    // With the 2 frames of Load this makes 42 frames, or 0.7 s of simulated time, before the label
    // is read.
    Run(40);
    const auto* label = engine.GetActiveScene()->Find("FPS")->GetComponent<engine::Text>();
    EXPECT_EQ(label->GetText(), "FPS 60") << "headless frames are 1/60 s";
}

} // namespace
