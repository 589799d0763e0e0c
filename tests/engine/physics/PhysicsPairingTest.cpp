// Still objects find their pairs with moving bodies by themselves when they join or change, both
// when few bodies move (offered the moving ones directly) and when many do (the broadphase's
// search); and a body destroyed with its colliders leaves nothing behind.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsSimulation.h"

using namespace engine;

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr float PIECE = 0.5f;

enum class Joiner { HeldPiece, StaticCollider, ReleasedPiece };

struct PairingCase {
    const char* name;
    Joiner joiner;
    int otherMovers; // moving bodies far away, to pick the search the simulation uses
};

// Names the case in test output instead of printing its bytes.
void PrintTo(const PairingCase& c, std::ostream* out) {
    *out << c.name;
}

class PairingTest : public ::testing::TestWithParam<PairingCase> {
protected:
    PhysicsSimulation sim;

    BodyHandle Box(const glm::vec3& at, RigidbodyConstraints constraints, const glm::vec3& velocity) {
        BodyDesc body;
        body.pose.position = at;
        body.constraints = constraints;
        body.layer = 6;
        body.velocity = velocity;
        const BodyHandle handle = sim.CreateBody(body);
        ColliderDesc box;
        box.halfExtents = glm::vec3(PIECE * 0.5f);
        box.layer = 6;
        box.body = handle;
        (void)sim.CreateCollider(box);
        return handle;
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            sim.Step(STEP);
        }
    }
};

TEST_P(PairingTest, StillObjectJoiningUnderAFallingBodyHoldsItUp) {
    const PairingCase& c = GetParam();
    // Far-off bodies that keep moving (no gravity, no drag) and never meet anything.
    for (int i = 0; i < c.otherMovers; ++i) {
        BodyDesc far;
        far.pose.position = {100.0f + 2.0f * static_cast<float>(i), 50.0f, 0.0f};
        far.useGravity = false;
        far.angularDrag = 0.0f;
        far.velocity = {0.0f, 0.0f, 0.01f};
        (void)sim.CreateBody(far);
    }
    // A slow box coming down, just above where the still object appears.
    const BodyHandle falling =
        Box({0.0f, PIECE * 1.5f + 0.015f, 0.0f}, RigidbodyConstraints::None, {0.0f, -0.3f, 0.0f});
    Steps(2);
    ASSERT_TRUE(sim.IsMoving(falling));
    const glm::vec3 under{0.0f, PIECE * 0.5f, 0.0f};
    switch (c.joiner) {
    case Joiner::HeldPiece:
        (void)Box(under, RigidbodyConstraints::FreezeAll, glm::vec3(0.0f));
        break;
    case Joiner::StaticCollider: {
        ColliderDesc box;
        box.halfExtents = glm::vec3(PIECE * 0.5f);
        box.pose.position = under;
        box.layer = 6;
        (void)sim.CreateCollider(box);
        break;
    }
    case Joiner::ReleasedPiece: {
        // Held first, then let go over a floor: it comes to rest where it is.
        const BodyHandle piece = Box(under, RigidbodyConstraints::FreezeAll, glm::vec3(0.0f));
        ColliderDesc floor;
        floor.halfExtents = {5.0f, 0.5f, 5.0f};
        floor.pose.position = {0.0f, -0.5f, 0.0f};
        floor.layer = 6;
        (void)sim.CreateCollider(floor);
        sim.SetConstraints(piece, RigidbodyConstraints::None);
        break;
    }
    }
    // It lands on top at once: it never sinks into the still object waiting for its pair.
    float lowest = sim.GetBodyPose(falling).position.y;
    for (int i = 0; i < 90; ++i) {
        sim.Step(STEP);
        lowest = std::min(lowest, sim.GetBodyPose(falling).position.y);
    }
    EXPECT_GT(lowest, PIECE * 1.5f - 0.015f);
}

INSTANTIATE_TEST_SUITE_P(Joiners, PairingTest,
                         ::testing::Values(PairingCase{"HeldFewMoving", Joiner::HeldPiece, 0},
                                           PairingCase{"HeldManyMoving", Joiner::HeldPiece, 100},
                                           PairingCase{"StaticFewMoving", Joiner::StaticCollider, 0},
                                           PairingCase{"StaticManyMoving", Joiner::StaticCollider, 100},
                                           PairingCase{"ReleasedFewMoving", Joiner::ReleasedPiece, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsSimulationDestroyTest, BodyDestroyedWithItsCollidersLeavesNothingBehind) {
    PhysicsSimulation sim;
    ColliderDesc floor;
    floor.halfExtents = {5.0f, 0.5f, 5.0f};
    floor.pose.position = {0.0f, -0.5f, 0.0f};
    (void)sim.CreateCollider(floor);

    // A two-box body: one solid, one trigger.
    BodyDesc base;
    base.pose.position = {0.0f, 2.0f, 0.0f};
    base.constraints = RigidbodyConstraints::FreezeAll;
    const BodyHandle body = sim.CreateBody(base);
    ColliderDesc solid;
    solid.halfExtents = glm::vec3(0.5f);
    solid.body = body;
    const ColliderHandle solidHandle = sim.CreateCollider(solid);
    ColliderDesc trigger = solid;
    trigger.isTrigger = true;
    trigger.halfExtents = glm::vec3(0.6f);
    const ColliderHandle triggerHandle = sim.CreateCollider(trigger);
    ASSERT_EQ(sim.GetBodyColliders(body), (std::vector<ColliderHandle>{solidHandle, triggerHandle}));

    sim.Step(STEP);

    const PhysicsSimulation::Stats before = sim.GetStats();
    sim.DestroyBodyAndColliders(body);
    EXPECT_FALSE(sim.IsAlive(body));
    EXPECT_FALSE(sim.IsAlive(solidHandle));
    EXPECT_FALSE(sim.IsAlive(triggerHandle));
    const PhysicsSimulation::Stats after = sim.GetStats();
    EXPECT_EQ(after.bodies, before.bodies - 1);
    EXPECT_EQ(after.colliders, before.colliders - 2);
    EXPECT_EQ(after.triggers, before.triggers - 1);
    EXPECT_THROW(sim.DestroyBodyAndColliders(body), std::invalid_argument);

    // Nothing of it stops a box dropped through where it was, and the freed slots serve again.
    BodyDesc drop;
    drop.pose.position = {0.0f, 3.0f, 0.0f};
    drop.velocity = {0.0f, -1.0f, 0.0f};
    const BodyHandle dropped = sim.CreateBody(drop);
    ColliderDesc dropBox;
    dropBox.halfExtents = glm::vec3(PIECE * 0.5f);
    dropBox.body = dropped;
    const ColliderHandle dropCollider = sim.CreateCollider(dropBox);
    EXPECT_EQ(sim.GetColliderBody(dropCollider), dropped);
    for (int i = 0; i < 120; ++i) {
        sim.Step(STEP);
    }
    EXPECT_NEAR(sim.GetBodyPose(dropped).position.y, PIECE * 0.5f, 0.05f);
}

} // namespace
