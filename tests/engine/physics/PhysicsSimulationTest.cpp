/*
 * Exercises the physics simulation through its public calls: contacts and rest, rays, trigger
 * events, layers, handles, and the counts of what the trees hold. Scenes share a scale: the
 * floor's top face is at y = 0 and pieces are cubes of side 0.5, so a piece lying on the floor has
 * its centre at 0.25 and one on top of it at 0.75. Motion is checked after a number of 1/60 s
 * steps, while several tests query straight after a setter, with no step between, to show that the
 * change is immediate. Trigger events are read after the step that produced them.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsSimulation.h"

using namespace engine;

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr float PIECE = 0.5f;

struct SimulationTest : ::testing::Test {
    PhysicsSimulation sim;

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            sim.Step(STEP);
        }
    }

    ColliderHandle Floor(int layer = 0) {
        ColliderDesc floor;
        floor.halfExtents = {20.0f, 0.5f, 20.0f};
        floor.pose.position = {0.0f, -0.5f, 0.0f};
        floor.layer = layer;
        return sim.CreateCollider(floor);
    }

    // A cube piece of PIECE size with its body; held pieces have all movement frozen.
    BodyHandle Piece(const glm::vec3& at, bool held, int layer = 6, glm::vec3 velocity = glm::vec3(0.0f)) {
        BodyDesc body;
        body.pose.position = at;
        body.constraints = held ? RigidbodyConstraints::FreezeAll : RigidbodyConstraints::None;
        body.layer = layer;
        body.velocity = velocity;
        const BodyHandle handle = sim.CreateBody(body);
        ColliderDesc box;
        box.halfExtents = glm::vec3(PIECE * 0.5f);
        // Body and collider each carry a layer of their own, and here they get the same one. The
        // falling sphere test gives them different layers, 3 for the body and 2 for the sphere.
        box.layer = layer;
        box.body = handle;
        (void)sim.CreateCollider(box);
        return handle;
    }

    float Y(BodyHandle body) const { return sim.GetBodyPose(body).position.y; }
};

// Clamping the sphere's centre to the box gives the box's nearest point, and squared lengths avoid
// a square root. It holds only for boxes that are not rotated, and touching counts as meeting.
// With a centre at (0.1, 3.8, -0.2), radius 0.9 and a box at (0.25, 2.75, -0.25) of half size
// 0.25, the nearest point is (0.1, 3, -0.2) and 0.64 <= 0.81, so they meet.
bool SphereMeetsBox(const glm::vec3& centre, float radius, const glm::vec3& boxCentre, float half) {
    const glm::vec3 closest = glm::clamp(centre, boxCentre - half, boxCentre + half);
    const glm::vec3 d = centre - closest;
    return glm::dot(d, d) <= radius * radius;
}

} // namespace

TEST_F(SimulationTest, HeldPieceNeverMovesHoweverHardItIsHit) {
    Floor();
    const BodyHandle held = Piece({0.0f, 0.25f, 0.0f}, true);
    BodyDesc heavy;
    heavy.pose.position = {0.05f, 3.0f, 0.0f};
    heavy.mass = 500.0f;
    // At 30 units a second the hammer covers 0.5 in one step, as much as the held piece is thick.
    heavy.velocity = {0.0f, -30.0f, 0.0f};
    const BodyHandle hammer = sim.CreateBody(heavy);
    ColliderDesc box;
    box.halfExtents = glm::vec3(0.4f);
    box.body = hammer;
    (void)sim.CreateCollider(box);

    const PhysicsPose before = sim.GetBodyPose(held);
    Steps(120);
    const PhysicsPose after = sim.GetBodyPose(held);
    // The comparison is exact on purpose: a held piece may not drift even by a rounding error.
    EXPECT_EQ(after.position, before.position);
    EXPECT_EQ(after.rotation, before.rotation);
    EXPECT_EQ(sim.GetVelocity(held), glm::vec3(0.0f));
    EXPECT_GT(Y(hammer), 0.5f + 0.4f - 0.05f) << "the hammer lies on the held piece, not in it";
    EXPECT_FALSE(sim.IsMoving(held));
}

TEST_F(SimulationTest, FreedPiecesLandOnTheFloorAndOnHeldPiecesAndComeToRest) {
    Floor();
    for (int x = -1; x <= 1; ++x) {
        for (int z = -1; z <= 1; ++z) {
            (void)Piece({x * PIECE, 0.25f, z * PIECE}, true);
        }
    }
    // The nine held pieces cover -0.75..0.75 on both axes with their top at 0.5, so this piece
    // should stop at 0.75. The one at x = 3 misses them and goes down to 0.25.
    const BodyHandle onBlock = Piece({0.0f, 3.0f, 0.0f}, false, 7);
    const BodyHandle onFloor = Piece({3.0f, 3.0f, 0.0f}, false, 7);
    Steps(30);
    EXPECT_TRUE(sim.IsMoving(onBlock)) << "nothing holds a piece up in the air";
    EXPECT_LT(Y(onBlock), 3.0f);
    Steps(270);
    EXPECT_NEAR(Y(onBlock), 0.75f, 0.03f);
    EXPECT_NEAR(Y(onFloor), 0.25f, 0.03f);
    EXPECT_TRUE(sim.IsResting(onBlock));
    EXPECT_TRUE(sim.IsResting(onFloor));
}

TEST_F(SimulationTest, FreedPiecesPileOnEachOther) {
    Floor();
    const BodyHandle lower = Piece({0.0f, 1.0f, 0.0f}, false, 7);
    // The small sideways offset keeps the upper piece from being exactly centred on the lower one,
    // yet well within its face.
    const BodyHandle upper = Piece({0.02f, 2.5f, 0.0f}, false, 7);
    Steps(240);
    EXPECT_NEAR(Y(lower), 0.25f, 0.03f);
    EXPECT_NEAR(Y(upper), 0.75f, 0.05f);
}

TEST_F(SimulationTest, APieceSlidingFlatIsHeldOnlyWhereItsFaceStillMeetsTheLedge) {
    // A piece sliding on a ledge is held up by the part of its face over the ledge only: slid
    // gently it stops on the ledge, slid hard its middle passes the edge and it tips off. Along
    // either axis of the ledge, each case on its own ledge.
    struct Case {
        glm::vec3 velocity;
        bool staysOn;
    };
    const Case cases[] = {{{1.5f, 0.0f, 0.0f}, true},
                          {{0.0f, 0.0f, -1.5f}, true},
                          {{4.0f, 0.0f, 0.0f}, false},
                          {{0.0f, 0.0f, -4.0f}, false}};
    std::vector<BodyHandle> pieces;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Ledges are 2 wide and 5 apart, so a piece leaving one does not land on the next. There
        // is no floor, and what tips off keeps falling.
        const glm::vec3 spot{5.0f * static_cast<float>(i), 0.0f, 0.0f};
        ColliderDesc ledge;
        ledge.halfExtents = {1.0f, 0.5f, 1.0f};
        ledge.pose.position = spot + glm::vec3(0.0f, 0.5f, 0.0f);
        (void)sim.CreateCollider(ledge);
        // The ledge's top is at 1.0 and the piece's bottom starts at 1.249 - 0.25 = 0.999, so the
        // two are in contact from the start and the piece slides rather than drops.
        pieces.push_back(Piece(spot + glm::vec3(0.0f, 1.249f, 0.0f), false, 7, cases[i].velocity));
    }
    Steps(150);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const glm::vec3 spot{5.0f * static_cast<float>(i), 0.0f, 0.0f};
        const glm::vec3 at = sim.GetBodyPose(pieces[i]).position - spot;
        SCOPED_TRACE(testing::Message() << "case " << i);
        if (cases[i].staysOn) {
            EXPECT_NEAR(at.y, 1.25f, 0.03f) << "it lies on the ledge";
            // Taking the larger of the two offsets lets one check serve slides along x and along
            // z.
            EXPECT_LT(std::max(std::abs(at.x), std::abs(at.z)), 1.0f) << "its middle is over the ledge";
            EXPECT_GT(std::max(std::abs(at.x), std::abs(at.z)), 0.1f) << "it slid";
        } else {
            EXPECT_LT(at.y, 1.0f) << "it went over the edge";
        }
    }
}

TEST_F(SimulationTest, PieceFreedWithoutVelocityStaysWhereItIsHeldUp) {
    Floor();
    std::vector<BodyHandle> column;
    for (int y = 0; y < 4; ++y) {
        column.push_back(Piece({0.0f, 0.25f + y * PIECE, 0.0f}, true));
    }
    // Its bottom face is at 1.0 and no column piece is below it, so it is the counterexample:
    // released the same way, it must fall.
    const BodyHandle hanging = Piece({2.0f, 1.25f, 0.0f}, true);
    // Freed top to bottom, as a ball's contact frees them: all rest where they are.
    for (auto it = column.rbegin(); it != column.rend(); ++it) {
        sim.SetBodyLayer(*it, 7);
        sim.SetConstraints(*it, RigidbodyConstraints::None);
    }
    sim.SetConstraints(hanging, RigidbodyConstraints::None);
    Steps(1);
    for (int y = 0; y < 4; ++y) {
        EXPECT_TRUE(sim.IsResting(column[static_cast<std::size_t>(y)])) << y;
        // Far tighter than the tolerance used for pieces that land: a supported piece must stay
        // put when freed, not settle into a new height.
        EXPECT_FLOAT_EQ(Y(column[static_cast<std::size_t>(y)]), 0.25f + y * PIECE);
    }
    EXPECT_TRUE(sim.IsMoving(hanging)) << "nothing under it";
    Steps(60);
    EXPECT_NEAR(Y(hanging), 0.25f, 0.03f);
}

TEST_F(SimulationTest, KnockingTheBottomOutWakesWhatRestsAbove) {
    Floor();
    const BodyHandle bottom = Piece({0.0f, 0.25f, 0.0f}, true, 7);
    const BodyHandle top = Piece({0.0f, 0.75f, 0.0f}, true, 7);
    sim.SetConstraints(bottom, RigidbodyConstraints::None);
    sim.SetConstraints(top, RigidbodyConstraints::None);
    Steps(1);
    ASSERT_TRUE(sim.IsResting(top));
    sim.SetVelocity(bottom, {8.0f, 0.0f, 0.0f});
    // Checked before any step, so SetVelocity itself must wake what stands on the piece.
    EXPECT_FALSE(sim.IsResting(top)) << "it would float";
    Steps(120);
    EXPECT_NEAR(Y(top), 0.25f, 0.05f);
}

TEST_F(SimulationTest, ARestingPieceWakesWhenAMovingBodyHitsIt) {
    Floor();
    const BodyHandle resting = Piece({0.0f, 0.25f, 0.0f}, false, 7);
    Steps(1);
    ASSERT_TRUE(sim.IsResting(resting));
    (void)Piece({-3.0f, 0.25f, 0.0f}, false, 7, {12.0f, 0.0f, 0.0f});
    // The faces start 2.5 apart and the thrown piece covers 0.2 a step, so without friction it
    // arrives in the 13th step. The rest of the 40 steps give the hit time to show.
    Steps(40);
    EXPECT_GT(sim.GetBodyPose(resting).position.x, 0.2f) << "pushed away";
}

TEST_F(SimulationTest, RayWithTheMaskOfOneLayerHitsOnlyThatLayer) {
    ColliderDesc front;
    front.halfExtents = glm::vec3(0.5f);
    front.pose.position = {0.0f, 0.0f, 2.0f};
    front.layer = 0;
    const ColliderHandle near = sim.CreateCollider(front);
    ColliderDesc back = front;
    back.pose.position = {0.0f, 0.0f, 6.0f};
    back.layer = 8;
    const ColliderHandle far = sim.CreateCollider(back);

    const auto any = sim.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(any);
    EXPECT_EQ(any->collider, near);
    // The near face of the first box is at 2 - 0.5 = 1.5, and its normal points back at the ray.
    EXPECT_NEAR(any->distance, 1.5f, 1e-4f);
    EXPECT_NEAR(any->normal.z, -1.0f, 1e-4f);

    // The mask has one bit per layer, so bit 8 lets the ray pass through the nearer box on layer 0
    // and reach the far one, whose face is at 6 - 0.5 = 5.5.
    const auto only8 = sim.Raycast({0, 0, 0}, {0, 0, 1}, UNLIMITED_DISTANCE, 1u << 8);
    ASSERT_TRUE(only8);
    EXPECT_EQ(only8->collider, far);
    EXPECT_NEAR(only8->point.z, 5.5f, 1e-4f);

    // The limit of 5.0 falls just short of that face at 5.5.
    EXPECT_FALSE(sim.Raycast({0, 0, 0}, {0, 0, 1}, 5.0f, 1u << 8)) << "beyond the length";
    EXPECT_FALSE(sim.Raycast({0, 0, 0}, {0, 0, -1})) << "behind the origin";
    EXPECT_FALSE(sim.Raycast({0, 0, 0}, {0, 0, 1}, UNLIMITED_DISTANCE, 1u << 3));
}

TEST_F(SimulationTest, RaysHitTriggersUnlessToldNotTo) {
    ColliderDesc zone;
    zone.shape = ColliderShape::Sphere;
    zone.radius = 1.0f;
    zone.isTrigger = true;
    zone.pose.position = {0.0f, 0.0f, 5.0f};
    const ColliderHandle trigger = sim.CreateCollider(zone);
    const auto hit = sim.Raycast({0, 0, 0}, {0, 0, 2});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, trigger);
    // The direction passed in has length 2, yet the distance comes back in world units, 5 - 1 = 4,
    // so callers need not normalise it.
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
    EXPECT_FALSE(sim.Raycast({0, 0, 0}, {0, 0, 1}, UNLIMITED_DISTANCE, ALL_LAYERS_MASK, false));
}

TEST_F(SimulationTest, SphereFallingThroughHeldPiecesEntersExactlyThoseItOverlapsOnce) {
    std::vector<glm::vec3> centres;
    std::vector<ColliderHandle> boxes;
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 6; ++y) {
            for (int z = 0; z < 6; ++z) {
                const glm::vec3 c(x * PIECE - 1.25f, y * PIECE + 0.25f, z * PIECE - 1.25f);
                const BodyHandle body = Piece(c, true);
                centres.push_back(c);
                (void)body;
            }
        }
    }
    BodyDesc ballDesc;
    ballDesc.pose.position = {0.1f, 5.0f, -0.2f};
    ballDesc.useGravity = false;
    // The ball moves 0.2 a step, or 12 in 60 steps, taking it from y = 5 to y = -7 and right
    // through the block, whose pieces span 0 to 3.
    ballDesc.velocity = {0.0f, -12.0f, 0.0f};
    ballDesc.layer = 3;
    const BodyHandle ball = sim.CreateBody(ballDesc);
    ColliderDesc sphereDesc;
    sphereDesc.shape = ColliderShape::Sphere;
    sphereDesc.radius = 0.9f;
    sphereDesc.isTrigger = true;
    sphereDesc.layer = 2;
    sphereDesc.body = ball;
    const ColliderHandle sphere = sim.CreateCollider(sphereDesc);

    std::vector<std::uint32_t> entered;
    std::set<std::size_t> expected;
    for (int i = 0; i < 60; ++i) {
        sim.Step(STEP);
        // The expected overlaps are sampled at the position the ball has after the step, so a
        // piece counts only if it is met at such a position.
        const glm::vec3 at = sim.GetBodyPose(ball).position;
        for (std::size_t p = 0; p < centres.size(); ++p) {
            if (SphereMeetsBox(at, 0.9f, centres[p], PIECE * 0.5f)) {
                expected.insert(p);
            }
        }
        for (const TriggerEvent& e : sim.GetTriggerEvents()) {
            ASSERT_EQ(e.trigger, sphere);
            if (e.entered) {
                // A piece has exactly one collider, so its body index is enough to tell pieces
                // apart.
                entered.push_back(sim.GetColliderBody(e.other).index);
            }
        }
    }
    ASSERT_FALSE(expected.empty());
    std::vector<std::uint32_t> sorted = entered;
    std::sort(sorted.begin(), sorted.end());
    // adjacent_find sees only neighbours, which is why the list is sorted first: a piece entered
    // twice would then stand next to itself.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each piece enters once";
    EXPECT_EQ(sorted.size(), expected.size());
}

TEST_F(SimulationTest, LayerMatrixSwitchesTriggersAndContactsOff) {
    PhysicsSimulation filtered;
    // Both rules are set before anything exists in this simulation, so they apply to the colliders
    // from their creation.
    filtered.SetLayerCollision(2, 6, false);
    filtered.SetLayerCollision(7, 0, false);
    ColliderDesc floor;
    floor.halfExtents = {20.0f, 0.5f, 20.0f};
    floor.pose.position = {0.0f, -0.5f, 0.0f};
    (void)filtered.CreateCollider(floor);
    BodyDesc pieceDesc;
    pieceDesc.pose.position = {0.0f, 1.0f, 0.0f};
    pieceDesc.constraints = RigidbodyConstraints::FreezeAll;
    pieceDesc.layer = 6;
    const BodyHandle piece = filtered.CreateBody(pieceDesc);
    ColliderDesc box;
    box.layer = 6;
    box.halfExtents = glm::vec3(0.25f);
    box.body = piece;
    (void)filtered.CreateCollider(box);
    ColliderDesc zone;
    zone.shape = ColliderShape::Sphere;
    // The zone shares its centre with the piece and wholly contains it, so only the layer rule can
    // keep the event list empty.
    zone.radius = 2.0f;
    zone.isTrigger = true;
    zone.layer = 2;
    zone.pose.position = {0.0f, 1.0f, 0.0f};
    (void)filtered.CreateCollider(zone);
    filtered.Step(STEP);
    EXPECT_TRUE(filtered.GetTriggerEvents().empty());

    // Layer 7 does not meet the floor's layer 0: a piece on it falls through.
    filtered.SetBodyLayer(piece, 7);
    filtered.SetConstraints(piece, RigidbodyConstraints::None);
    for (int i = 0; i < 90; ++i) {
        filtered.Step(STEP);
    }
    // The floor's underside is at -1.0, so the centre has passed through its whole thickness.
    EXPECT_LT(filtered.GetBodyPose(piece).position.y, -1.0f);
}

TEST_F(SimulationTest, LayerChangeTakesEffectAtOnce) {
    // Only layer 5 is cut off from the floor's layer 0. The piece starts on layer 7, so it can
    // first land normally and then lose its support through the layer change alone.
    sim.SetLayerCollision(5, 0, false);
    Floor();
    const BodyHandle falling = Piece({0.0f, 0.5f, 0.0f}, false, 7, {0.0f, -1.0f, 0.0f});
    Steps(60);
    ASSERT_NEAR(Y(falling), 0.25f, 0.03f);
    // The piece may have come to rest by now, so it is woken before its layer and velocity change.
    sim.WakeUp(falling);
    sim.SetBodyLayer(falling, 5);
    sim.SetVelocity(falling, {0.0f, -1.0f, 0.0f});
    Steps(30);
    EXPECT_LT(Y(falling), 0.0f) << "the floor no longer holds it";
}

TEST_F(SimulationTest, ColliderSizeAndPoseChangesTakeEffectAtOnce) {
    ColliderDesc desc;
    desc.halfExtents = glm::vec3(0.5f);
    desc.pose.position = {0.0f, 0.0f, 5.0f};
    const ColliderHandle box = sim.CreateCollider(desc);
    EXPECT_NEAR(sim.Raycast({0, 0, 0}, {0, 0, 1})->distance, 4.5f, 1e-4f);
    // No step runs in this test, so each ray must already see the new shape. The near face moves
    // from 5 - 0.5 = 4.5 to 5 - 2 = 3.
    sim.SetColliderBox(box, glm::vec3(2.0f));
    EXPECT_NEAR(sim.Raycast({0, 0, 0}, {0, 0, 1})->distance, 3.0f, 1e-4f);
    // This turns the box into a sphere under the same handle, with its near point at 5 - 1 = 4.
    // The pose change that follows keeps the radius, giving 9 - 1 = 8.
    sim.SetColliderSphere(box, 1.0f);
    EXPECT_NEAR(sim.Raycast({0, 0, 0}, {0, 0, 1})->distance, 4.0f, 1e-4f);
    sim.SetColliderPose(box, {{0.0f, 0.0f, 9.0f}, {1, 0, 0, 0}});
    EXPECT_NEAR(sim.Raycast({0, 0, 0}, {0, 0, 1})->distance, 8.0f, 1e-4f);
}

TEST_F(SimulationTest, ConstraintsFreezeChosenAxesAtOnce) {
    BodyDesc desc;
    desc.useGravity = true;
    // Gravity stays on but acts only along the frozen axis, so y must not change at all, while x
    // covers 1 * 0.5 s = 0.5.
    desc.constraints = RigidbodyConstraints::FreezePositionY;
    desc.velocity = {1.0f, 0.0f, 0.0f};
    const BodyHandle body = sim.CreateBody(desc);
    Steps(30);
    EXPECT_FLOAT_EQ(Y(body), 0.0f);
    EXPECT_NEAR(sim.GetBodyPose(body).position.x, 0.5f, 0.02f);
    sim.SetConstraints(body, RigidbodyConstraints::FreezeAll);
    const glm::vec3 frozenAt = sim.GetBodyPose(body).position;
    Steps(30);
    EXPECT_EQ(sim.GetBodyPose(body).position, frozenAt);
}

TEST_F(SimulationTest, DragAndVelocityChange) {
    BodyDesc desc;
    desc.useGravity = false;
    desc.drag = 10.0f;
    desc.velocity = {6.0f, 0.0f, 0.0f};
    const BodyHandle slowed = sim.CreateBody(desc);
    sim.Step(STEP);
    // Drag takes a share of the speed proportional to the step: 6 * (1 - 10 / 60) = 5.
    EXPECT_NEAR(sim.GetVelocity(slowed).x, 6.0f * (1.0f - 10.0f * STEP), 1e-3f);

    BodyDesc light;
    light.useGravity = false;
    light.mass = 1.0f;
    light.velocity = {0.0f, 0.0f, 1.0f};
    BodyDesc heavy = light;
    heavy.mass = 100.0f;
    const BodyHandle a = sim.CreateBody(light);
    const BodyHandle b = sim.CreateBody(heavy);
    // A velocity change ignores mass: bodies of mass 1 and 100 end up with the same velocity, and
    // the z part they already had is kept.
    sim.AddVelocityChange(a, {0.0f, -20.0f, 0.0f});
    sim.AddVelocityChange(b, {0.0f, -20.0f, 0.0f});
    EXPECT_EQ(sim.GetVelocity(a), glm::vec3(0.0f, -20.0f, 1.0f));
    EXPECT_EQ(sim.GetVelocity(b), glm::vec3(0.0f, -20.0f, 1.0f));
}

TEST_F(SimulationTest, TriggerEventsComeInCreationOrder) {
    sim.SetLayerCollision(2, 2, false); // the two zones overlap each other all along
    // The pieces are made before the movers, so in this fresh simulation their bodies take indices
    // 0 to 3, which the final check relies on.
    for (int i = 0; i < 4; ++i) {
        (void)Piece({i * 0.1f, 0.0f, 0.0f}, true);
    }
    std::vector<ColliderHandle> zones;
    for (int i = 0; i < 2; ++i) {
        BodyDesc mover;
        mover.useGravity = false;
        mover.pose.position = {0.0f, 3.0f, 0.0f};
        mover.velocity = {0.0f, -60.0f, 0.0f};
        const BodyHandle body = sim.CreateBody(mover);
        ColliderDesc zone;
        zone.shape = ColliderShape::Sphere;
        zone.radius = 1.0f;
        zone.isTrigger = true;
        zone.layer = 2;
        zone.body = body;
        zones.push_back(sim.CreateCollider(zone));
    }
    std::vector<TriggerEvent> events;
    // The zones move 1 a step from y = 3. At y = 1 they are 0.75 above the pieces' top faces,
    // within their radius of 1, and so meet all four in the same step. The loop stops at the first
    // step with events, which holds 2 * 4 = 8 of them.
    for (int i = 0; i < 3 && events.empty(); ++i) {
        sim.Step(STEP);
        events = sim.GetTriggerEvents();
    }
    ASSERT_EQ(events.size(), 8u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Events are grouped by zone and then ordered by piece: event 5 belongs to zones[5 / 4] =
        // zones[1] and to body 5 % 4 = 1.
        EXPECT_EQ(events[i].trigger, zones[i / 4]);
        EXPECT_EQ(sim.GetColliderBody(events[i].other).index, i % 4) << i;
    }
}

TEST_F(SimulationTest, DestroyingAColliderEndsItsOverlapsWithoutAnExit) {
    const BodyHandle piece = Piece({0.0f, 0.0f, 0.0f}, true);
    ColliderDesc zone;
    zone.shape = ColliderShape::Sphere;
    zone.radius = 1.0f;
    zone.isTrigger = true;
    BodyDesc holder;
    // The holder keeps its default pose, and the zone around it overlaps the piece at the origin,
    // which gives the single event checked below.
    holder.isKinematic = true;
    zone.body = sim.CreateBody(holder);
    (void)sim.CreateCollider(zone);
    sim.Step(STEP);
    ASSERT_EQ(sim.GetTriggerEvents().size(), 1u);
    sim.DestroyBody(piece);
    sim.Step(STEP);
    sim.Step(STEP);
    EXPECT_TRUE(sim.GetTriggerEvents().empty());
}

TEST_F(SimulationTest, StaleHandlesAreRefused) {
    const BodyHandle body = Piece({0.0f, 0.0f, 0.0f}, true);
    sim.DestroyBody(body);
    EXPECT_FALSE(sim.IsAlive(body));
    EXPECT_THROW(sim.SetVelocity(body, glm::vec3(1.0f)), std::invalid_argument);
    const BodyHandle reused = Piece({0.0f, 0.0f, 0.0f}, true);
    // The slot is used again, so an index alone does not identify a body. The old handle stays
    // dead because its generation no longer matches.
    EXPECT_EQ(reused.index, body.index);
    EXPECT_FALSE(sim.IsAlive(body)) << "a new generation in the same slot";
    BodyDesc badLayer;
    badLayer.layer = 40;
    EXPECT_THROW((void)sim.CreateBody(badLayer), std::invalid_argument);
}

TEST_F(SimulationTest, HeldPiecesCostNoStepWork) {
    Floor();
    // Twenty columns by ten rows with touching faces: piece 25 is at x = 2.5, y = 0.75. The
    // neighbours are close enough to pair, so zero pairs shows that held pieces are left out.
    for (int i = 0; i < 200; ++i) {
        (void)Piece({(i % 20) * PIECE, 0.25f + (i / 20) * PIECE, 0.0f}, true);
    }
    Steps(5);
    const PhysicsSimulation::Stats stats = sim.GetStats();
    EXPECT_EQ(stats.heldBodies, 200);
    EXPECT_EQ(stats.movingBodies, 0);
    EXPECT_EQ(stats.contactPairs, 0) << "held pieces never pair with each other or the floor";
}

TEST_F(SimulationTest, StillObjectsGoStraightIntoTheFixedTreeAndStayThereWhenMoved) {
    Floor();
    std::vector<BodyHandle> held;
    for (int i = 0; i < 50; ++i) {
        held.push_back(Piece({(i % 10) * PIECE, 0.25f + (i / 10) * PIECE, 0.0f}, true));
    }
    PhysicsSimulation::Stats stats = sim.GetStats();
    // That is 50 pieces and the floor. Creation alone must put them there, since no step has run.
    EXPECT_EQ(stats.fixedTreeProxies, 51) << "the floor and every held piece, before any step";
    EXPECT_EQ(stats.dynamicTreeProxies, 0);

    // Moved by the game, a held piece stays in the fixed tree and is found at its new place.
    sim.SetBodyPose(held[0], {{0.0f, 0.25f, 5.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)});
    EXPECT_EQ(sim.GetStats().dynamicTreeProxies, 0);
    const auto hit = sim.Raycast({0.0f, 0.25f, 10.0f}, {0.0f, 0.0f, -1.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(sim.GetColliderBody(hit->collider), held[0]);
    // The ray starts at z = 10 and the moved piece's near face is at 5 + 0.25 = 5.25, which leaves
    // 4.75.
    EXPECT_NEAR(hit->distance, 4.75f, 1e-4f);

    // A moving body still meets the held pieces in the fixed tree.
    const BodyHandle ball = Piece({0.0f, 4.0f, 0.0f}, false, 7, {0.0f, -5.0f, 0.0f});
    EXPECT_EQ(sim.GetStats().dynamicTreeProxies, 1);
    Steps(120);
    EXPECT_GT(Y(ball), 2.5f) << "it lands on the top row of held pieces (top face at 2.5)";
    EXPECT_LT(Y(ball), 2.9f);
}

TEST_F(SimulationTest, AStillBlockMadeAtOnceIsFoundPieceByPieceAndLeavesNothingBehind) {
    // A level's block joins the fixed tree in one build; the tree must hold every piece where it
    // is, take more pieces beside it, and give each one back when it goes.
    Floor();
    constexpr int SIDE = 12;
    std::vector<BodyHandle> pieces;
    for (int y = 0; y < SIDE; ++y) {
        for (int z = 0; z < SIDE; ++z) {
            for (int x = 0; x < SIDE; ++x) {
                pieces.push_back(Piece({x * PIECE, 0.25f + y * PIECE, z * PIECE}, true));
            }
        }
    }
    // Must follow the nesting of the loops above, y outermost and x innermost: at(1, 11, 2) is (11
    // * 12 + 2) * 12 + 1 = 1609.
    const auto at = [&](int x, int y, int z) { return pieces[(y * SIDE + z) * SIDE + x]; };
    const auto topOf = [&](int x, int z) {
        const auto hit = sim.Raycast({x * PIECE, 50.0f, z * PIECE}, {0.0f, -1.0f, 0.0f});
        // A ray that misses gives a null handle, which differs from every piece's handle, so a
        // miss fails the comparison too.
        return hit ? sim.GetColliderBody(hit->collider) : BodyHandle{};
    };
    for (int z = 0; z < SIDE; ++z) {
        for (int x = 0; x < SIDE; ++x) {
            ASSERT_EQ(topOf(x, z), at(x, SIDE - 1, z)) << x << "," << z;
        }
    }
    // The top layer goes in a scattered order; the layer below is found after it.
    for (int i = 0; i < SIDE * SIDE; ++i) {
        // 37 and 144 have no common factor, so the products visit each cell exactly once: 0, 37,
        // 74, 111, 4 and so on. A new SIDE needs a multiplier with the same property.
        const int cell = (i * 37) % (SIDE * SIDE);
        sim.DestroyBodyAndColliders(at(cell % SIDE, SIDE - 1, cell / SIDE));
    }
    for (int z = 0; z < SIDE; ++z) {
        for (int x = 0; x < SIDE; ++x) {
            ASSERT_EQ(topOf(x, z), at(x, SIDE - 2, z)) << x << "," << z;
        }
    }
    // More pieces join a tree that holds some already, on one spot (no axis to split them on).
    std::vector<BodyHandle> stacked;
    for (int i = 0; i < 40; ++i) {
        stacked.push_back(Piece({-3.0f, 0.25f, -3.0f}, true));
    }
    const auto hit = sim.Raycast({-3.0f, 50.0f, -3.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    // All forty pieces share one pose, so whichever the ray reports is a correct answer.
    EXPECT_NE(std::find(stacked.begin(), stacked.end(), sim.GetColliderBody(hit->collider)), stacked.end());
    // A moving body still meets the block.
    const BodyHandle ball = Piece({PIECE * 3, 12.0f, PIECE * 3}, false, 7, {0.0f, -5.0f, 0.0f});
    Steps(120);
    // With the top layer gone, the highest centres are at 5.25 and their top faces at 5.5, so the
    // ball's centre stops at 5.75.
    EXPECT_NEAR(Y(ball), 0.25f + (SIDE - 1) * PIECE, 0.1f) << "it lands on the block's top left";

    const std::size_t below = pieces.size() - SIDE * SIDE; // the layers under the top one
    for (std::size_t i = 0; i < below; ++i) {
        // 7919 is prime and does not divide the 1584 remaining pieces, so the order is scattered
        // yet reaches each one once. A repeat would pass a dead handle.
        sim.DestroyBodyAndColliders(pieces[(i * 7919) % below]);
    }
    for (const BodyHandle piece : stacked) {
        sim.DestroyBodyAndColliders(piece);
    }
    sim.DestroyBodyAndColliders(ball);
    const PhysicsSimulation::Stats stats = sim.GetStats();
    EXPECT_EQ(stats.bodies, 0);
    EXPECT_EQ(stats.fixedTreeProxies, 1) << "the floor only";
    EXPECT_EQ(stats.dynamicTreeProxies, 0);
    const auto floorHit = sim.Raycast({0.0f, 50.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(floorHit);
    // The floor was made without a body, so a null handle tells it apart from a leftover piece.
    EXPECT_TRUE(sim.GetColliderBody(floorHit->collider).IsNull());
}

TEST_F(SimulationTest, ABodyMadeInAFreedRecordStartsAfresh) {
    Floor();
    BodyDesc spinning;
    spinning.pose.position = {0.0f, 3.0f, 0.0f};
    spinning.isKinematic = true;
    const BodyHandle first = sim.CreateBody(spinning);
    // Turning the body from kinematic to dynamic and giving it speed, spin and drag fills its
    // record with state that a new body in the same slot must not inherit.
    sim.SetKinematic(first, false);
    sim.SetVelocity(first, {5.0f, 0.0f, 0.0f});
    sim.SetAngularVelocity(first, {0.0f, 9.0f, 0.0f});
    sim.SetDrag(first, 3.0f);
    Steps(3);
    sim.DestroyBodyAndColliders(first);

    const BodyHandle piece = Piece({2.0f, 0.25f, 0.0f}, false);
    // The checks below mean something only if the slot is shared, so the test stops here if it is
    // not.
    ASSERT_EQ(piece.index, first.index) << "the freed record is used again";
    Steps(30);
    EXPECT_TRUE(sim.IsResting(piece)) << "it was made without a velocity, standing on the floor";
    EXPECT_NEAR(sim.GetBodyPose(piece).position.x, 2.0f, 1e-5f);
    EXPECT_EQ(sim.GetVelocity(piece), glm::vec3(0.0f));
    const auto hit = sim.Raycast({2.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(sim.GetColliderBody(hit->collider), piece);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
}

TEST(PhysicsSpinTest, AFreeRodSpunOffItsAxesWobblesWhileACubeSpinsSteadily) {
    // Left alone, a body keeps its angular momentum, not its spin: a rod's spin axis wanders,
    // while a cube, as hard to turn about every axis, keeps spinning about the same one.
    const struct {
        const char* name;
        glm::vec3 halfExtents;
        bool wanders;
    } bodies[] = {{"rod", {0.5f, 0.08f, 0.08f}, true}, {"cube", {0.25f, 0.25f, 0.25f}, false}};
    for (const auto& shape : bodies) {
        SCOPED_TRACE(shape.name);
        PhysicsSimulation sim;
        BodyDesc desc;
        desc.useGravity = false;
        // With no gravity, contact or angular drag, nothing outside acts on the spin, so any
        // change comes from the body's own shape.
        desc.angularDrag = 0.0f;
        desc.angularVelocity = {2.0f, 1.0f, 0.0f};
        const BodyHandle body = sim.CreateBody(desc);
        ColliderDesc box;
        box.halfExtents = shape.halfExtents;
        box.body = body;
        (void)sim.CreateCollider(box);
        for (int i = 0; i < 60; ++i) {
            sim.Step(STEP);
        }
        const glm::vec3 spin = sim.GetAngularVelocity(body);
        // The angle between the first and last spin axes. Rounding can push the dot product of two
        // unit vectors slightly past 1, where acos gives NaN, hence the clamp.
        const float turned = std::acos(
            std::clamp(glm::dot(glm::normalize(spin), glm::normalize(desc.angularVelocity)), -1.0f, 1.0f));
        if (shape.wanders) {
            EXPECT_GT(turned, 0.3f);
        } else {
            EXPECT_LT(turned, 1e-3f);
            // The direction check above would miss a cube that merely slowed down, so the speed,
            // the square root of 5, is checked as well.
            EXPECT_NEAR(glm::length(spin), glm::length(desc.angularVelocity), 1e-3f);
        }
    }
}
