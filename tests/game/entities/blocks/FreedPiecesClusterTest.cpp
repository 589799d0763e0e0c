// A heavy ball frees a whole block: the physics moves the pieces as clusters, but the game sees
// each piece on its own (its layer, its damage step, its drag, its transform).

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/entities/PlayFixture.h"
#include "game/entities/ball/FallObject.h"
#include "utils/LayerNames.h"

using namespace game;

namespace {

class FreedPiecesClusterTest : public playtest::PlayFixture {};

} // namespace

// The block's pieces are followed as separate bodies through three stages: the contact that frees
// them, 30 frames of movement, and the settling after it. Layer, damage and transform are read per
// piece or per block, while the simulation's statistics show whether clusters were at work.
TEST_F(FreedPiecesClusterTest, EachPieceOfAClusterIsFreedCountedAndMovedAsItsOwnObject) {
    BreakableObjectController& set = BlockSet({playtest::GridBlock("Block", 4, 4)});
    InjectAll();
    BreakableObject& block = *set.currentBreakableObjects[0];
    // The bodies are collected before the ball falls, so the later checks look at the same objects
    // that made up the intact block.
    std::vector<engine::Rigidbody*> pieces;
    for (engine::MeshRenderer* r : block.GetPieceMeshRenderers()) {
        pieces.push_back(r->GetSceneObject().GetComponent<engine::Rigidbody>());
    }
    engine::SceneObject& ballObject = container.InstantiateTemplate(ballTemplate);
    FallObject& ball = *ballObject.GetComponent<FallObject>();
    ball.SetMass(7.0f, 0.0f); // a sphere that reaches the whole block
    Frames(1);
    ball.TriggerFalling(true);
    // Runs until the contact is recorded. The limit of 300 frames turns a ball that never hits
    // into a failed assertion below instead of an endless loop.
    while (contactRates.empty() && engine.GetTime().frameCount < 300) {
        Frames(1);
    }
    ASSERT_EQ(contactRates.size(), 1u);
    const auto freed = [&] {
        return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [](engine::Rigidbody* p) {
            return p->GetSceneObject().GetLayer() == utils::LayerNames::ACTİVE_PİECES_INT;
        }));
    };
    ASSERT_EQ(freed(), static_cast<int>(pieces.size())) << "the sphere gathered the whole block";
    EXPECT_FLOAT_EQ(block.activePiece, static_cast<float>(pieces.size())) << "one damage step per piece";
    EXPECT_EQ(block.GetDamageTaken(), 100);

    engine::PhysicsSimulation& sim = engine.GetSystem<engine::PhysicsWorld>()->GetSimulation();
    // The highest count over the 30 frames is kept, because clusters need not exist in each of
    // them.
    int most = 0;
    for (int f = 0; f < 30; ++f) {
        Frames(1);
        most = std::max(most, sim.GetStats().clusters);
        for (engine::Rigidbody* piece : pieces) {
            const glm::vec3 shown = piece->GetTransform().GetPosition();
            // The pose is asked for by the piece's own handle, so this compares the simulation's
            // position with the one the scene shows, in each frame.
            const glm::vec3 moved = sim.GetBodyPose(piece->GetHandle()).position;
            ASSERT_NEAR(glm::length(shown - moved), 0.0f, 1e-4f)
                << "frame " << f << ": its transform follows its body";
        }
    }
    EXPECT_GE(most, 1) << "the freed block moved as clusters";
    // Clusters must not add to the body count: it stays at one per piece plus one for the ball.
    EXPECT_EQ(sim.GetStats().bodies, static_cast<int>(pieces.size()) + 1) << "the pieces and the ball";

    // Comes on top of the 30 frames above, so the 2 s wait since the contact has certainly passed.
    Seconds(2.1f);
    for (engine::Rigidbody* piece : pieces) {
        EXPECT_EQ(piece->GetSceneObject().GetLayer(), utils::LayerNames::ACTİVE_PİECES_INT);
        EXPECT_FLOAT_EQ(piece->GetDrag(), 10.0f) << "each piece settles 2 s after the contact";
        EXPECT_EQ(piece->GetConstraints(), engine::RigidbodyConstraints::None);
    }
    // Same value as right after the contact, so neither the movement nor the settling added damage
    // steps.
    EXPECT_FLOAT_EQ(block.activePiece, static_cast<float>(pieces.size())) << "nothing counted twice";
}
