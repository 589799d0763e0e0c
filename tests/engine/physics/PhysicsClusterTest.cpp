// Pieces freed together move as a few box bodies; the game must not be able to tell.

#include <algorithm>
#include <bitset>
#include <cmath>
#include <map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSimulation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ClusterCells.h"

using namespace engine;

namespace {

constexpr float STEP = 1.0f / 60.0f;
// Whole edge of a piece, and also the grid spacing, so neighbours touch face to face. Colliders
// take half of it, 0.125, as half extents.
constexpr float PIECE = 0.25f;
constexpr int HELD_LAYER = 6;
constexpr int FREED_LAYER = 7;
// A layer of its own keeps the trigger volume out of the ray test, whose mask holds the freed
// layer's bit alone.
constexpr int PROBE_LAYER = 9;

// Gives each test a fresh simulation with default settings. The usual order is to build held
// pieces, step, free them and step again: the clusters are counted only after a step that follows
// the freeing.
struct ClusterTest : ::testing::Test {
    PhysicsSimulation sim;

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            sim.Step(STEP);
        }
    }

    void Floor() {
        ColliderDesc floor;
        // Half a unit thick each way around y = -0.5, so the top lies at y = 0 and a piece resting
        // on it has its centre at 0.125. No body is named, so the floor is a collider on its own.
        floor.halfExtents = {20.0f, 0.5f, 20.0f};
        floor.pose.position = {0.0f, -0.5f, 0.0f};
        (void)sim.CreateCollider(floor);
    }

    // A held piece at grid site (x, y, z) of a block whose lowest piece centre is `origin`.
    BodyHandle Held(const glm::vec3& origin, int x, int y, int z) {
        BodyDesc body;
        body.pose.position = origin + glm::vec3(x, y, z) * PIECE;
        body.constraints = RigidbodyConstraints::FreezeAll;
        // Body and collider each carry a layer, and both are set; Free() later changes both as
        // well.
        body.layer = HELD_LAYER;
        const BodyHandle handle = sim.CreateBody(body);
        ColliderDesc box;
        box.halfExtents = glm::vec3(PIECE * 0.5f);
        box.layer = HELD_LAYER;
        box.body = handle;
        (void)sim.CreateCollider(box);
        return handle;
    }

    // Pieces come out with x running fastest, then z, then y: the index is x + side * z + side *
    // side * y. In a block of side 4, (1, 1, 1) is 1 + 4 + 16 = 21. The tests pick pieces by this
    // rule, so the loop order must not change. Cell() below numbers its pieces differently.
    std::vector<BodyHandle> HeldBlock(const glm::vec3& origin, int side, int height) {
        std::vector<BodyHandle> pieces;
        for (int y = 0; y < height; ++y) {
            for (int z = 0; z < side; ++z) {
                for (int x = 0; x < side; ++x) {
                    pieces.push_back(Held(origin, x, y, z));
                }
            }
        }
        return pieces;
    }

    // As a ball's contact frees a piece: freed layer, no velocity, no constraints.
    void Free(BodyHandle piece, const glm::vec3& velocity = glm::vec3(0.0f)) {
        sim.SetBodyLayer(piece, FREED_LAYER);
        for (const ColliderHandle c : sim.GetBodyColliders(piece)) {
            sim.SetColliderLayer(c, FREED_LAYER);
        }
        sim.SetConstraints(piece, RigidbodyConstraints::None);
        // With the default zero velocity the piece is only released, and SetVelocity is not called
        // at all.
        if (velocity != glm::vec3(0.0f)) {
            sim.SetVelocity(piece, velocity);
        }
    }

    glm::vec3 At(BodyHandle piece) const { return sim.GetBodyPose(piece).position; }
};

// Centres closer than half a piece: one has sunk into the other.
int SunkPairs(const std::vector<glm::vec3>& centres) {
    // Touching pieces have centres 0.25 apart, so anything under 0.125 is deep overlap and not the
    // slight sinking of a resting contact. Starting j after i counts each pair once.
    int count = 0;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        for (std::size_t j = i + 1; j < centres.size(); ++j) {
            count += glm::length(centres[i] - centres[j]) < 0.5f * PIECE ? 1 : 0;
        }
    }
    return count;
}

} // namespace

TEST(ClusterCells, EveryMaskIsCoveredExactlyByDisjointFullBoxes) {
    // The counter is an int because an eight-bit one would wrap from 255 to 0 and the loop would
    // not end.
    for (int mask = 0; mask < 256; ++mask) {
        std::uint8_t covered = 0;
        for (const physics_detail::CellBox& box :
             physics_detail::SplitCell(static_cast<std::uint8_t>(mask))) {
            // Checked before the box is merged in, since afterwards its own sites would always be
            // found covered.
            EXPECT_EQ(covered & box.sites, 0) << "mask " << mask << ": boxes overlap";
            covered = static_cast<std::uint8_t>(covered | box.sites);
            int sites = 0;
            for (int x = box.low[0]; x < box.low[0] + box.size[0]; ++x) {
                for (int y = box.low[1]; y < box.low[1] + box.size[1]; ++y) {
                    for (int z = box.low[2]; z < box.low[2] + box.size[2]; ++z) {
                        // Site (x, y, z) is bit x + 2y + 4z: (1, 0, 1) is bit 5, value 32. Each
                        // site inside the box's low and size must have its bit set.
                        EXPECT_NE(box.sites & (1 << (x + 2 * y + 4 * z)), 0) << "mask " << mask;
                        ++sites;
                    }
                }
            }
            EXPECT_EQ(sites, box.Count()) << "mask " << mask << ": a box is full";
            // The loop shows that the span's sites are all in the mask; an equal bit count shows
            // that the mask has no sites outside the span.
            EXPECT_EQ(static_cast<int>(std::bitset<8>(box.sites).count()), box.Count()) << "mask " << mask;
        }
        // Equality catches both a site left out and a site that the cell does not have.
        EXPECT_EQ(covered, mask) << "mask " << mask << " is covered exactly";
    }
}

TEST(ClusterCells, SplitsIntoTheFewestBoxes) {
    // Sites are x + 2y + 4z.
    const struct {
        std::uint8_t mask;
        std::size_t boxes;
        // Count() of the biggest box. Together with the number of boxes it pins the shape of the
        // split: 0x7F has seven sites, and three boxes with a largest of 4 leave 4 + 2 + 1.
        int largest;
    } cases[] = {
        {0xFF, 1, 8}, // the full cell
        {0x0F, 1, 4}, // the bottom layer: one plate
        {0x55, 1, 4}, // x = 0: a standing plate
        {0x03, 1, 2}, // a rod along x
        {0x11, 1, 2}, // a rod along z
        {0x07, 2, 2}, // an L of three: a rod and a piece
        {0x7F, 3, 4}, // all but a corner: a plate, a rod and a piece
        {0x3F, 2, 4}, // a plate and a rod
        {0x81, 2, 1}, // opposite corners stay alone
        {0x69, 4, 1}, // four sites none of which touch by a face
        {0x01, 1, 1}, // a piece alone
    };
    for (const auto& c : cases) {
        const auto& split = physics_detail::SplitCell(c.mask);
        EXPECT_EQ(split.size(), c.boxes) << "mask " << int(c.mask);
        int largest = 0;
        for (const auto& box : split) {
            largest = std::max(largest, box.Count());
        }
        EXPECT_EQ(largest, c.largest) << "mask " << int(c.mask);
    }
    // An empty cell gives an empty list, not a box without sites.
    EXPECT_TRUE(physics_detail::SplitCell(0).empty());
}

TEST_F(ClusterTest, AStackFreedInTheAirFallsAsClustersAndLandsAsAPileOfItsPieces) {
    Floor();
    const glm::vec3 origin{-0.375f, 2.0f, -0.375f}; // on the grid of a block standing anywhere
    const std::vector<BodyHandle> pieces = HeldBlock(origin, 4, 4);
    // The block first lives through steps as held pieces, so the freeing below is a change from
    // held to moving.
    Steps(2);
    for (const BodyHandle p : pieces) {
        Free(p);
    }
    // Clusters show up in the figures after the step that follows the freeing, so the stats are
    // read only now.
    Steps(1);
    PhysicsSimulation::Stats stats = sim.GetStats();
    EXPECT_EQ(stats.bodies, 64) << "the game's bodies only: clusters are not counted as bodies";
    EXPECT_EQ(stats.clusters, 8) << "a 4x4x4 block is eight full cells";
    EXPECT_EQ(stats.clusteredBodies, 64);
    EXPECT_EQ(stats.movingBodies, 8) << "unsupported in the air: the eight clusters fall";

    // Every freed piece is in exactly one moving body and is listed once among the moved.
    std::vector<BodyHandle> moved = sim.GetMovedBodies();
    ASSERT_EQ(moved.size(), pieces.size());
    // Sorting by index puts a handle listed twice next to itself, so comparing neighbours is
    // enough to find it.
    std::sort(moved.begin(), moved.end(), [](BodyHandle a, BodyHandle b) { return a.index < b.index; });
    for (std::size_t i = 0; i < moved.size(); ++i) {
        EXPECT_TRUE(std::find(pieces.begin(), pieces.end(), moved[i]) != pieces.end());
        if (i > 0) {
            EXPECT_NE(moved[i].index, moved[i - 1].index) << "listed twice";
        }
    }
    // While carried, a cell's pieces keep their places relative to each other: one rigid body.
    const BodyHandle corner = pieces[0];
    const BodyHandle across = pieces[1 + 4 + 16]; // (1, 1, 1): the same cell
    const glm::vec3 offset = At(across) - At(corner);
    // With the step above this makes eleven steps of free fall, about 0.18 s and roughly 0.17
    // down, well past the 0.05 asked for below.
    Steps(10);
    EXPECT_LT(At(corner).y, origin.y - 0.05f) << "it falls";
    EXPECT_NEAR(glm::length(At(across) - At(corner) - offset), 0.0f, 1e-4f);
    EXPECT_TRUE(sim.IsMoving(corner));
    // Points of one rigid body differ in velocity only through its spin, so two opposite corners
    // of a cell that falls straight must nearly agree.
    EXPECT_NEAR(sim.GetVelocity(corner).y, sim.GetVelocity(across).y, 0.05f);

    // Four seconds: the lowest pieces need some 0.6 s to reach the floor, and the rest is time to
    // settle.
    Steps(240);
    std::vector<glm::vec3> centres;
    int resting = 0;
    for (const BodyHandle p : pieces) {
        centres.push_back(At(p));
        EXPECT_GT(At(p).y, PIECE * 0.5f - 0.03f) << "nothing sinks into the floor";
        resting += sim.IsResting(p) ? 1 : 0;
    }
    EXPECT_EQ(SunkPairs(centres), 0) << "no piece sinks into another";
    EXPECT_EQ(resting, 64) << "the pile comes to rest";
    float top = 0.0f;
    for (const glm::vec3& c : centres) {
        top = std::max(top, c.y);
    }
    // Four layers standing on each other put the top centres at 3.5 * 0.25 = 0.875. A collapsed
    // pile would end lower, and one pushed apart by overlap could end higher.
    EXPECT_NEAR(top, 3.5f * PIECE, 0.05f) << "it lands as a pile of four layers, not squashed";
}

TEST_F(ClusterTest, FreedPiecesLandOnHeldPiecesWithoutPassingThrough) {
    Floor();
    // Two held layers with centres at 0.125 and 0.375, so their top is at 0.5 and a piece lying on
    // them has its centre at 0.625, which is 2.5 * PIECE.
    const std::vector<BodyHandle> base = HeldBlock({0.0f, PIECE * 0.5f, 0.0f}, 4, 2);
    const std::vector<BodyHandle> falling = HeldBlock({0.0f, 1.5f, 0.0f}, 4, 2);
    Steps(2);
    for (const BodyHandle p : falling) {
        Free(p, {0.0f, -3.0f, 0.0f}); // thrown down onto the held block
    }
    Steps(180);
    for (const BodyHandle p : falling) {
        EXPECT_GT(At(p).y, 2.5f * PIECE - 0.03f) << "it stays on top of the held pieces";
    }
    // The held pieces keep their constraints, so even the thrown block must not set them going.
    for (const BodyHandle p : base) {
        EXPECT_FALSE(sim.IsMoving(p));
    }
}

TEST_F(ClusterTest, APieceFreedAloneMovesAlone) {
    const std::vector<BodyHandle> pieces = HeldBlock({0.0f, 3.0f, 0.0f}, 4, 4);
    Steps(2);
    // A full cell of the top two layers, and the top corner piece of another cell.
    std::vector<BodyHandle> cell;
    for (int y = 2; y < 4; ++y) {
        for (int z = 0; z < 2; ++z) {
            for (int x = 0; x < 2; ++x) {
                // HeldBlock's order for side 4. The loops take x and z from 0 to 1 and y from 2 to
                // 3, a whole 2x2x2 cell, which starts at index 32.
                cell.push_back(pieces[static_cast<std::size_t>(y * 16 + z * 4 + x)]);
            }
        }
    }
    const BodyHandle alone = pieces[3 + 4 * 3 + 16 * 3]; // (3, 3, 3)
    for (const BodyHandle p : cell) {
        Free(p, {0.0f, 1.0f, 0.0f});
    }
    Free(alone, {0.0f, 3.0f, 0.0f});
    Steps(1);
    const PhysicsSimulation::Stats stats = sim.GetStats();
    EXPECT_EQ(stats.clusters, 1);
    EXPECT_EQ(stats.clusteredBodies, 8);
    // The other 55 pieces are still frozen and do not count as moving.
    EXPECT_EQ(stats.movingBodies, 2) << "the cluster and the lone piece";
    // Each keeps its own throw: the lone piece's is not averaged into the cell's.
    const float gravityStep = 9.81f * STEP;
    EXPECT_NEAR(sim.GetVelocity(alone).y, 3.0f - gravityStep, 0.2f);
    for (const BodyHandle p : cell) {
        EXPECT_NEAR(sim.GetVelocity(p).y, 1.0f - gravityStep, 0.2f);
    }
}

// Eight pieces of one cell created moving in a world without gravity, piece i with velocity
// base + offsets[i] and spin spins[i].
struct Throw {
    const char* name;
    glm::vec3 offset; // added to piece 5's velocity
    glm::vec3 spin;   // piece 2's spin
    bool clusters;
};

TEST(ClusterFormingTest, OnlyPiecesThatMoveAlikeShareACluster) {
    const glm::vec3 base{1.0f, -0.3f, 0.2f};
    const Throw cases[] = {
        {"the same throw", glm::vec3(0.0f), glm::vec3(0.0f), true},
        {"within the tolerance", {0.02f, -0.01f, 0.0f}, glm::vec3(0.0f), true},
        {"one piece a little faster", {0.2f, 0.0f, 0.0f}, glm::vec3(0.0f), false},
        {"one piece thrown its own way", {-1.0f, 0.8f, 0.5f}, glm::vec3(0.0f), false},
        {"one piece spinning", glm::vec3(0.0f), {0.0f, 3.0f, 0.0f}, false},
    };
    for (const Throw& c : cases) {
        // Each case gets its own simulation, so no cluster or contact carries over from the case
        // before. Without gravity, the speeds after the step come from the throws and the clusters
        // alone.
        PhysicsSettings settings;
        settings.gravity = glm::vec3(0.0f);
        PhysicsSimulation space(settings);
        std::vector<BodyHandle> pieces;
        glm::vec3 sum(0.0f);
        for (int i = 0; i < 8; ++i) {
            BodyDesc body;
            // The bits of i are the site: bit 0 is x, bit 1 is y, bit 2 is z. Piece 5 is at (1, 0,
            // 1) and piece 2 at (0, 1, 0).
            body.pose.position = glm::vec3(i & 1, (i >> 1) & 1, (i >> 2) & 1) * PIECE;
            body.velocity = base + (i == 5 ? c.offset : glm::vec3(0.0f));
            body.angularVelocity = i == 2 ? c.spin : glm::vec3(0.0f);
            // The pieces are alike, so the sum divided by eight is the velocity that keeps their
            // momentum. With the offset within the tolerance the mean x is 1 + 0.02 / 8 = 1.0025.
            sum += body.velocity;
            pieces.push_back(space.CreateBody(body));
            ColliderDesc box;
            box.halfExtents = glm::vec3(PIECE * 0.5f);
            box.body = pieces.back();
            (void)space.CreateCollider(box);
        }
        space.Step(STEP);
        EXPECT_EQ(space.GetStats().clusters, c.clusters ? 1 : 0) << c.name;
        // The cell joins as a whole or not at all: one piece that moves differently leaves eight
        // bodies, not a cluster of seven and a loner.
        EXPECT_EQ(space.GetStats().movingBodies, c.clusters ? 1 : 8) << c.name;
        if (c.clusters) {
            // The cluster moves on with their momentum; each piece reports its point's velocity.
            for (const BodyHandle p : pieces) {
                EXPECT_NEAR(glm::length(space.GetVelocity(p) - sum / 8.0f), 0.0f, 0.01f) << c.name;
            }
        } else {
            // Adds the two ways a piece can differ, so one check serves both the odd throw and the
            // spin. The smallest offset that must not cluster is 0.2, twice the limit.
            const float apart = glm::length(space.GetVelocity(pieces[5]) - space.GetVelocity(pieces[0])) +
                                glm::length(space.GetAngularVelocity(pieces[2]));
            EXPECT_GT(apart, 0.1f) << c.name << ": each keeps its own motion";
        }
    }

    // Clusters off: the same throw gives eight bodies, and the switch applies from the next freeing.
    PhysicsSettings off;
    off.gravity = glm::vec3(0.0f);
    off.clusters = false;
    PhysicsSimulation separate(off);
    for (int i = 0; i < 8; ++i) {
        BodyDesc body;
        body.pose.position = glm::vec3(i & 1, (i >> 1) & 1, (i >> 2) & 1) * PIECE;
        body.velocity = base;
        ColliderDesc box;
        box.halfExtents = glm::vec3(PIECE * 0.5f);
        box.body = separate.CreateBody(body);
        (void)separate.CreateCollider(box);
    }
    // The pieces all have the same velocity, which formed a cluster in the first case above, so
    // here only the setting can be what keeps them apart.
    separate.Step(STEP);
    EXPECT_EQ(separate.GetStats().clusters, 0);
    EXPECT_EQ(separate.GetStats().movingBodies, 8);
}

// A cell of eight pieces of PIECE at `origin` (its lowest corner piece), turned by `rotation`,
// created moving at `velocity` (or held, to be freed in place).
std::vector<BodyHandle> Cell(PhysicsSimulation& sim, const glm::vec3& origin, const glm::vec3& velocity,
                             const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                             bool held = false) {
    std::vector<BodyHandle> pieces;
    for (int i = 0; i < 8; ++i) {
        BodyDesc body;
        // The offsets are rotated too, so a turned cell keeps its pieces face to face on its own
        // turned grid, with piece 0 as the pivot. Numbering is x + 2y + 4z: piece 1 is beside
        // piece 0 along x, piece 2 above it, piece 4 beside it along z.
        body.pose.position = origin + rotation * (glm::vec3(i & 1, (i >> 1) & 1, (i >> 2) & 1) * PIECE);
        body.pose.rotation = rotation;
        body.velocity = velocity;
        body.layer = FREED_LAYER;
        // Held pieces already have the freed layer, so a test frees them by lifting the
        // constraints alone, after a step in which they stood still.
        if (held) {
            body.constraints = RigidbodyConstraints::FreezeAll;
        }
        pieces.push_back(sim.CreateBody(body));
        ColliderDesc box;
        box.halfExtents = glm::vec3(PIECE * 0.5f);
        box.layer = FREED_LAYER;
        box.body = pieces.back();
        (void)sim.CreateCollider(box);
    }
    return pieces;
}

// A moving ball of the freed layer.
BodyHandle Ball(PhysicsSimulation& space, const glm::vec3& at, const glm::vec3& velocity, float mass,
                float radius) {
    BodyDesc ball;
    ball.pose.position = at;
    ball.velocity = velocity;
    ball.mass = mass;
    ball.layer = FREED_LAYER;
    ColliderDesc sphere;
    sphere.shape = ColliderShape::Sphere;
    sphere.radius = radius;
    sphere.layer = FREED_LAYER;
    // The body must exist before the collider that names it, so it is created here and its handle
    // is also what the caller gets.
    sphere.body = space.CreateBody(ball);
    (void)space.CreateCollider(sphere);
    return sphere.body;
}

// Without gravity a velocity changes through contacts only, so the tests can tell a struck piece
// from one that drifts on.
PhysicsSettings Weightless() {
    PhysicsSettings settings;
    settings.gravity = glm::vec3(0.0f);
    return settings;
}

TEST(ClusterBreakTest, ABallOrAPieceRunningIntoAClusterPartsItsPieces) {
    for (const bool ball : {true, false}) {
        PhysicsSimulation space(Weightless());
        const std::vector<BodyHandle> cell = Cell(space, glm::vec3(0.0f), {0.3f, 0.0f, 0.0f});
        space.Step(STEP);
        ASSERT_EQ(space.GetStats().clusters, 1);
        BodyDesc hitter;
        hitter.pose.position = {-1.5f, 0.0f, 0.0f}; // in line with the cell's bottom front row
        hitter.velocity = {4.0f, 0.0f, 0.0f};
        // The ball is heavier than the single piece; both must part the cluster.
        hitter.mass = ball ? 5.0f : 1.0f;
        hitter.layer = FREED_LAYER;
        ColliderDesc shape;
        shape.shape = ball ? ColliderShape::Sphere : ColliderShape::Box;
        // Both sets of dimensions are filled in, and the shape chosen above decides which one
        // matters.
        shape.radius = 0.12f;
        shape.halfExtents = glm::vec3(PIECE * 0.5f);
        shape.layer = FREED_LAYER;
        shape.body = space.CreateBody(hitter);
        (void)space.CreateCollider(shape);
        // The ball's front starts at -1.38 and the cell's near face at about -0.12. Closing at 4 -
        // 0.3 = 3.7 they meet after some 20 steps, so 30 is enough, and the loop ends as soon as
        // the cluster breaks.
        for (int i = 0; i < 30 && space.GetStats().clusters == 1; ++i) {
            EXPECT_LT(space.GetBodyPose(shape.body).position.x, -0.1f) << "it broke before the hit";
            space.Step(STEP);
        }
        EXPECT_EQ(space.GetStats().clusters, 0) << (ball ? "ball" : "piece");
        for (int i = 0; i < 20; ++i) {
            space.Step(STEP);
        }
        // The struck piece is knocked on; the pieces out of the hitter's line drift as before.
        EXPECT_GT(space.GetVelocity(cell[0]).x, 0.5f) << (ball ? "ball" : "piece");
        // Piece 7 is the opposite corner, (1, 1, 1), out of the hitter's row on both y and z. Had
        // the cell been struck as one body, it would have taken on part of the hit too.
        EXPECT_NEAR(space.GetVelocity(cell[7]).x, 0.3f, 0.05f) << (ball ? "ball" : "piece");
    }
}

TEST(ClusterBreakTest, AHitterThatClosesTheGapInOneStepPartsThePiecesBeforeItArrives) {
    // From further away than the contact threshold to a hit within one step: the pieces must be
    // parted before that step, so that only the one in its line is struck; among many moving
    // pieces too.
    for (const int crowd : {0, 40}) {
        SCOPED_TRACE(crowd);
        PhysicsSimulation space(Weightless());
        const std::vector<BodyHandle> cell = Cell(space, glm::vec3(0.0f), {0.3f, 0.0f, 0.0f});
        for (int i = 0; i < crowd; ++i) {
            BodyDesc far; // drifting well away from everything
            // Two rows of twenty, 0.4 apart at y = 6 and y = 7. Pieces are 0.25 wide, so these
            // neither touch nor come near the cell.
            far.pose.position = {-4.0f + 0.4f * static_cast<float>(i % 20), 6.0f + static_cast<float>(i / 20),
                                 0.0f};
            far.velocity = {0.0f, 0.2f, 0.0f};
            far.layer = FREED_LAYER;
            ColliderDesc box;
            box.halfExtents = glm::vec3(PIECE * 0.5f);
            box.layer = FREED_LAYER;
            box.body = space.CreateBody(far);
            (void)space.CreateCollider(box);
        }
        space.Step(STEP);
        ASSERT_EQ(space.GetStats().clusters, 1);
        // In line with the cell's bottom front row, a step short of it some 0.15 away, beyond
        // the broadphase boxes' padding.
        constexpr float RADIUS = 0.12f;
        // The gap starts near 1.13 and closes by 11.7 / 60 = 0.195 a step. After five steps about
        // 0.155 is left, less than one step's travel, so the sixth would end in a hit.
        const BodyHandle hitter = Ball(space, {-1.37f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}, 5.0f, RADIUS);
        for (int i = 0; i < 30 && space.GetStats().clusters == 1; ++i) {
            // Still apart from the cell's near face while the cell is one body.
            EXPECT_LT(space.GetBodyPose(hitter).position.x + RADIUS,
                      space.GetBodyPose(cell[0]).position.x - PIECE * 0.5f)
                << "it broke after the hit";
            space.Step(STEP);
        }
        EXPECT_EQ(space.GetStats().clusters, 0);
        for (int i = 0; i < 20; ++i) {
            space.Step(STEP);
        }
        EXPECT_GT(space.GetVelocity(cell[0]).x, 0.5f);
        EXPECT_NEAR(space.GetVelocity(cell[7]).x, 0.3f, 0.05f);
    }
}

TEST(ClusterBreakTest, ALandingFasterThanTheBreakSpeedPartsItsPieces) {
    // Under a weak gravity a short fall lands slowly enough to stay one body.
    struct Drop {
        float gap;
        bool stays;
    };
    // Falling a height h under gravity 1 ends at sqrt(2h): 0.4 for the gap of 0.08 and about 1.1
    // for 0.6. The speed at which a landing parts the pieces has to lie between the two.
    for (const Drop drop : {Drop{0.08f, true}, Drop{0.6f, false}}) {
        PhysicsSettings settings;
        settings.gravity = {0.0f, -1.0f, 0.0f};
        PhysicsSimulation sim(settings);
        ColliderDesc floor;
        floor.halfExtents = {5.0f, 0.5f, 5.0f};
        floor.pose.position = {0.0f, -0.5f, 0.0f};
        (void)sim.CreateCollider(floor);
        // Created held and then released together, so the pieces form the cluster with no speed
        // and the gap alone decides how fast it lands.
        const std::vector<BodyHandle> cell =
            Cell(sim, {0.0f, PIECE * 0.5f + drop.gap, 0.0f}, glm::vec3(0.0f), {1.0f, 0.0f, 0.0f, 0.0f}, true);
        sim.Step(STEP);
        for (const BodyHandle p : cell) {
            sim.SetConstraints(p, RigidbodyConstraints::None);
        }
        sim.Step(STEP);
        ASSERT_EQ(sim.GetStats().clusters, 1) << drop.gap;
        // The gap leaves the cell without support, so it must be falling and not resting before
        // the landing is watched.
        ASSERT_TRUE(sim.IsMoving(cell[0])) << drop.gap << ": it falls as one";
        // Keeps the lowest count seen over all steps, so a break is noticed whenever it happens.
        // Two seconds are enough: even the fall of 0.6 takes only about 1.1 s.
        int fewest = 1;
        for (int i = 0; i < 120; ++i) {
            sim.Step(STEP);
            fewest = std::min(fewest, sim.GetStats().clusters);
        }
        EXPECT_EQ(fewest, drop.stays ? 1 : 0) << drop.gap;
        for (const BodyHandle p : cell) {
            EXPECT_GT(sim.GetBodyPose(p).position.y, PIECE * 0.5f - 0.03f) << drop.gap;
        }
    }
}

TEST(ClusterBreakTest, AContactThatTurnsTheClusterPartsItsPieces) {
    // Slower than the break speed, the cell's near half meets a post and the far half slides by.
    PhysicsSimulation space(Weightless());
    ColliderDesc post;
    // The post covers z from -0.39 to 0.01 and x from 0.7. Pieces at z = 0 reach from -0.125 to
    // 0.125 and run into it; those at z = 0.25 begin at 0.125 and pass. It is tall enough to meet
    // both layers.
    post.halfExtents = {0.1f, 1.0f, 0.2f};
    post.pose.position = {0.8f, 0.0f, -0.2f + 0.01f}; // in front of the pieces at z = 0 only
    post.layer = FREED_LAYER;
    (void)space.CreateCollider(post);
    const std::vector<BodyHandle> cell = Cell(space, glm::vec3(0.0f), {0.4f, 0.0f, 0.0f});
    space.Step(STEP);
    ASSERT_EQ(space.GetStats().clusters, 1);
    // The cell's front face is at 0.375 and has 0.325 to go at 0.4, about 49 steps, so the limit
    // of 120 leaves ample time for the contact.
    for (int i = 0; i < 120 && space.GetStats().clusters == 1; ++i) {
        space.Step(STEP);
    }
    EXPECT_EQ(space.GetStats().clusters, 0);
    for (int i = 0; i < 30; ++i) {
        space.Step(STEP);
    }
    // Pieces 1 and 5 are both in the leading bottom row, at z = 0 and z = 0.25: the same motion
    // before, one blocked and one clear.
    EXPECT_LT(space.GetVelocity(cell[1]).x, 0.2f) << "the piece that met the post stops";
    EXPECT_GT(space.GetVelocity(cell[5]).x, 0.3f) << "the one beside it goes on";
}

TEST(ClusterBreakTest, AClusterLeaningPastItsBottomPiecesTippingAngleParts) {
    struct Lean {
        float degrees;
        bool stays;
    };
    // A column of two pieces on a bottom piece tips at atan(1/2), some 26.6 degrees.
    for (const Lean lean : {Lean{20.0f, true}, Lean{35.0f, false}}) {
        PhysicsSimulation sim;
        // Turned about z, so the columns of two lean sideways by the full angle: 20 degrees is
        // under the tipping angle and 35 over it.
        const glm::quat tilt = glm::angleAxis(glm::radians(lean.degrees), glm::vec3(0.0f, 0.0f, 1.0f));
        const std::vector<BodyHandle> cell = Cell(sim, glm::vec3(0.0f), glm::vec3(0.0f), tilt, true);
        // There is no floor in this world. The cell touches nothing, so the outcome depends on its
        // lean and not on a contact.
        sim.Step(STEP);
        for (const BodyHandle p : cell) {
            sim.SetConstraints(p, RigidbodyConstraints::None);
        }
        sim.Step(STEP);
        sim.Step(STEP);
        EXPECT_EQ(sim.GetStats().clusters, lean.stays ? 1 : 0) << lean.degrees;
        EXPECT_TRUE(sim.IsMoving(cell[0])) << lean.degrees << ": it falls either way";
    }
}

TEST(ClusterBreakTest, AClusterHeldUpUnderOnlySomeOfItsBottomPiecesParts) {
    PhysicsSimulation sim;
    ColliderDesc ledge; // under the pieces at x = 0 only
    // The ledge reaches from x = -0.875 to 0.125 with its top at y = 0. That is exactly the outer
    // side of the pieces at x = 0; the pieces at x = 0.25 begin there and have nothing below them.
    ledge.halfExtents = {0.5f, 0.5f, 1.0f};
    ledge.pose.position = {-0.5f + PIECE * 0.5f, -0.5f, 0.0f};
    (void)sim.CreateCollider(ledge);
    const std::vector<BodyHandle> cell =
        Cell(sim, {0.0f, PIECE * 0.5f, 0.0f}, glm::vec3(0.0f), {1.0f, 0.0f, 0.0f, 0.0f}, true);
    sim.Step(STEP);
    for (const BodyHandle p : cell) {
        sim.SetConstraints(p, RigidbodyConstraints::None);
    }
    // Half a second, in which an unsupported piece falls about 1.2, four times the 0.3 asked for
    // below.
    for (int i = 0; i < 30; ++i) {
        sim.Step(STEP);
    }
    for (int i = 0; i < 8; ++i) {
        const float y = sim.GetBodyPose(cell[static_cast<std::size_t>(i)]).position.y;
        // Bit 1 of i is the layer: the bottom pieces start at 0.125 and the upper ones at 0.375.
        const float start = PIECE * (0.5f + static_cast<float>((i >> 1) & 1));
        // Bit 0 is x, so even numbers are the columns on the ledge.
        if ((i & 1) == 0) {
            EXPECT_NEAR(y, start, 0.01f) << i << ": on the ledge, it stays";
            EXPECT_TRUE(sim.IsResting(cell[static_cast<std::size_t>(i)])) << i;
        } else {
            EXPECT_LT(y, start - 0.3f) << i << ": over the drop, it falls";
        }
    }
}

TEST(ClusterBreakTest, ARestingClusterThatABallRunsIntoParts) {
    PhysicsSimulation sim;
    ColliderDesc floor;
    floor.halfExtents = {5.0f, 0.5f, 5.0f};
    floor.pose.position = {0.0f, -0.5f, 0.0f};
    (void)sim.CreateCollider(floor);
    const std::vector<BodyHandle> cell =
        Cell(sim, {0.0f, PIECE * 0.5f, 0.0f}, glm::vec3(0.0f), {1.0f, 0.0f, 0.0f, 0.0f}, true);
    sim.Step(STEP);
    for (const BodyHandle p : cell) {
        sim.SetConstraints(p, RigidbodyConstraints::None);
    }
    sim.Step(STEP);
    ASSERT_EQ(sim.GetStats().clusters, 1);
    // The cell was created touching the floor, so its cluster rests at once and has no fall behind
    // it; the ball must part a cluster that is not moving.
    ASSERT_TRUE(sim.IsResting(cell[0]));
    // Lighter than the cluster: still it parts the pieces it meets.
    (void)Ball(sim, {-1.0f, PIECE * 0.5f, 0.0f}, {5.0f, 0.0f, 0.0f}, 0.5f, 0.1f);
    // The ball's front has 0.775 to go at 5, about nine steps, which leaves some twenty for the
    // push to show.
    for (int i = 0; i < 30; ++i) {
        sim.Step(STEP);
    }
    EXPECT_EQ(sim.GetStats().clusters, 0);
    EXPECT_GT(sim.GetBodyPose(cell[0]).position.x, 0.02f) << "the struck piece is pushed";
    // Piece 7 started at x = PIECE, in the far column of the upper layer.
    EXPECT_NEAR(sim.GetBodyPose(cell[7]).position.x, PIECE, 0.02f) << "the far top piece barely moves";
}

TEST_F(ClusterTest, DragOnEveryPieceSlowsTheClusterAsItWouldSlowEachPieceAlone) {
    PhysicsSettings settings;
    settings.gravity = glm::vec3(0.0f);
    // Two worlds that differ in one thing, whether the piece has neighbours to cluster with.
    // Stepping them in turn keeps them at the same time, so their speeds can be compared directly.
    PhysicsSimulation together(settings);
    PhysicsSimulation alone(settings);
    const auto make = [](PhysicsSimulation& s, const glm::vec3& at) {
        BodyDesc body;
        body.pose.position = at;
        body.velocity = {2.0f, 0.0f, 0.0f};
        const BodyHandle h = s.CreateBody(body);
        ColliderDesc box;
        box.halfExtents = glm::vec3(PIECE * 0.5f);
        box.body = h;
        (void)s.CreateCollider(box);
        return h;
    };
    std::vector<BodyHandle> cell;
    for (int i = 0; i < 8; ++i) {
        cell.push_back(make(together, glm::vec3(i & 1, (i >> 1) & 1, (i >> 2) & 1) * PIECE));
    }
    const BodyHandle single = make(alone, glm::vec3(0.0f));
    // The cluster must exist before the drag is set: the test is about a change that reaches a
    // cluster through its members.
    together.Step(STEP);
    alone.Step(STEP);
    ASSERT_EQ(together.GetStats().clusters, 1);
    for (const BodyHandle p : cell) {
        together.SetDrag(p, 3.0f);
    }
    alone.SetDrag(single, 3.0f);
    for (int i = 0; i < 30; ++i) {
        together.Step(STEP);
        alone.Step(STEP);
    }
    EXPECT_EQ(together.GetStats().clusters, 1) << "drag is followed, not a reason to fall apart";
    // Shows that the drag did act: half a second at 3 brings a speed of 2 down to about 0.45.
    // Without this check, equal speeds could also mean that neither world slowed down.
    EXPECT_LT(alone.GetVelocity(single).x, 1.5f);
    for (const BodyHandle p : cell) {
        EXPECT_NEAR(together.GetVelocity(p).x, alone.GetVelocity(single).x, 1e-3f);
    }
}

TEST_F(ClusterTest, WhatTheClusterCannotFollowGivesEveryPieceItsOwnBodyBack) {
    Floor();
    // Side 2 makes a single cell. In HeldBlock's order the index is x + 2z + 4y, so piece 3 is (1,
    // 0, 1), on the bottom layer.
    const std::vector<BodyHandle> pieces = HeldBlock({0.0f, 2.0f, 0.0f}, 2, 2);
    Steps(2);
    for (const BodyHandle p : pieces) {
        Free(p);
    }
    Steps(5);
    ASSERT_EQ(sim.GetStats().clusters, 1);
    // Place and speed are recorded just before the change, because the cluster is given up inside
    // SetVelocity. The checks below run without a step in between, so nothing may have moved.
    const glm::vec3 before = At(pieces[3]);
    const glm::vec3 fall = sim.GetVelocity(pieces[3]);
    sim.SetVelocity(pieces[0], {3.0f, 0.0f, 0.0f});
    EXPECT_EQ(sim.GetStats().clusters, 0);
    EXPECT_EQ(sim.GetStats().clusteredBodies, 0);
    EXPECT_NEAR(glm::length(At(pieces[3]) - before), 0.0f, 1e-5f) << "each piece stays where it was";
    EXPECT_NEAR(glm::length(sim.GetVelocity(pieces[3]) - fall), 0.0f, 1e-4f) << "and keeps its speed";
    EXPECT_NEAR(sim.GetVelocity(pieces[0]).x, 3.0f, 1e-4f);
    Steps(1);
    EXPECT_EQ(sim.GetStats().clusters, 0) << "left pieces do not cluster again at once";

    // Destroying a member of a resting cluster lets the rest fall from where they stood.
    const std::vector<BodyHandle> tower = HeldBlock({3.0f, PIECE * 0.5f, 0.0f}, 2, 2);
    for (const BodyHandle p : tower) {
        Free(p);
    }
    Steps(2);
    // The count is for the whole simulation: one means that the tower has formed its cluster and
    // the first block is still apart.
    ASSERT_EQ(sim.GetStats().clusters, 1);
    ASSERT_TRUE(sim.IsResting(tower[7]));
    sim.SetVelocity(tower[0], glm::vec3(0.0f));
    EXPECT_EQ(sim.GetStats().clusters, 1) << "no velocity for a resting piece changes nothing";
    sim.DestroyBodyAndColliders(tower[1]); // bottom (1, 0, 0)
    EXPECT_EQ(sim.GetStats().clusters, 0);
    // In this tower piece 5 is (1, 1, 0), straight above the destroyed piece 1, and piece 7 is (1,
    // 1, 1), standing on piece 3. So piece 5 drops one layer, from 0.375 to 0.125, and piece 7
    // stays at 0.375.
    Steps(90);
    EXPECT_NEAR(At(tower[5]).y, PIECE * 0.5f, 0.03f) << "the piece above the hole falls into it";
    EXPECT_NEAR(At(tower[7]).y, PIECE * 1.5f, 0.03f) << "its neighbour still stands on its own support";
}

TEST_F(ClusterTest, TriggersAndRaysMeetEachPieceOfAClusterOnItsOwn) {
    const std::vector<BodyHandle> pieces = HeldBlock({0.0f, 2.0f, 0.0f}, 2, 2);
    ColliderDesc probe;
    probe.isTrigger = true;
    probe.layer = PROBE_LAYER;
    // Covers y from 0.7 to 1.3, below the block's lowest face at 1.875. There is no floor, so the
    // pieces fall right through it.
    probe.halfExtents = {2.0f, 0.3f, 2.0f};
    probe.pose.position = {0.0f, 1.0f, 0.0f};
    const ColliderHandle volume = sim.CreateCollider(probe);
    Steps(2);
    for (const BodyHandle p : pieces) {
        Free(p);
    }
    std::map<std::uint32_t, int> entered;
    // The upper pieces reach the volume's top after about 0.41 s, or 25 steps, so 40 steps let all
    // eight enter. Events are read after each step, and the counts show whether one is reported
    // twice.
    for (int i = 0; i < 40; ++i) {
        sim.Step(STEP);
        ASSERT_LE(sim.GetStats().clusters, 1);
        for (const TriggerEvent& e : sim.GetTriggerEvents()) {
            if (e.trigger == volume && e.entered) {
                ++entered[sim.GetColliderBody(e.other).index];
            }
        }
    }
    EXPECT_EQ(entered.size(), pieces.size()) << "every piece enters on its own";
    for (const auto& [piece, count] : entered) {
        EXPECT_EQ(count, 1) << "piece " << piece;
    }
    ASSERT_EQ(sim.GetStats().clusters, 1) << "still one falling cluster";
    // A ray from the side meets the nearest piece with the distance to its own face.
    const glm::vec3 at = At(pieces[0]);
    const auto hit =
        sim.Raycast(at + glm::vec3(-5.0f, 0.0f, 0.0f), {1.0f, 0.0f, 0.0f}, 20.0f, 1u << FREED_LAYER);
    ASSERT_TRUE(hit);
    EXPECT_EQ(sim.GetColliderBody(hit->collider), pieces[0]);
    // The ray starts 5 from the centre and the face is 0.125 nearer: 4.875. A hit on a neighbour
    // behind would be a whole piece further.
    EXPECT_NEAR(hit->distance, 5.0f - PIECE * 0.5f, 1e-3f);
}

TEST_F(ClusterTest, ABulkRemovalTakesClustersWithTheirPieces) {
    Floor();
    const std::vector<BodyHandle> pieces = HeldBlock({0.0f, 2.0f, 0.0f}, 4, 2);
    Steps(2);
    for (const BodyHandle p : pieces) {
        Free(p);
    }
    Steps(3);
    // Thirty-two pieces in two layers of 4 by 4 make four full cells.
    ASSERT_EQ(sim.GetStats().clusters, 4);
    // Announced before the pieces are destroyed one by one; the figures are read after the next
    // step.
    sim.BeginBulkRemoval();
    for (const BodyHandle p : pieces) {
        sim.DestroyBodyAndColliders(p);
    }
    Steps(1);
    const PhysicsSimulation::Stats stats = sim.GetStats();
    EXPECT_EQ(stats.bodies, 0);
    EXPECT_EQ(stats.clusters, 0);
    EXPECT_EQ(stats.clusteredBodies, 0);
    EXPECT_EQ(stats.movingBodies, 0);
    // The two trees are added up, so it does not matter which one holds the floor, and a proxy
    // left behind by a piece or a cluster would show in either.
    EXPECT_EQ(stats.dynamicTreeProxies + stats.fixedTreeProxies, 1) << "the floor only";
}

TEST(ClusterWorldTest, EachPieceObjectFollowsItsClusterAndKeepsItsOwnLayerAndDrag) {
    Engine engine;
    engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
    std::vector<Rigidbody*> pieces;
    for (int i = 0; i < 8; ++i) {
        SceneObject& piece = engine.CreateObject("Piece");
        piece.SetLayer(HELD_LAYER);
        // The sum in y is scaled along with the rest: the two layers stand at 2 * 0.25 = 0.5 and 3
        // * 0.25 = 0.75.
        piece.GetTransform().SetPosition(glm::vec3(i & 1, 2 + ((i >> 1) & 1), (i >> 2) & 1) * PIECE);
        auto& body = piece.AddComponent<Rigidbody>();
        body.SetConstraints(RigidbodyConstraints::FreezeAll);
        // SetSize is given the whole edge, where the descriptions above are given half of it.
        piece.AddComponent<BoxCollider>().SetSize(glm::vec3(PIECE));
        pieces.push_back(&body);
    }
    engine.RunFrame(STEP);
    for (Rigidbody* body : pieces) {
        // The layer goes through the scene object here, not the simulation; the check on the
        // collider's layer below shows that it arrived there.
        body->GetSceneObject().SetLayer(FREED_LAYER);
        body->SetConstraints(RigidbodyConstraints::None);
    }
    // A third of a second is a fall of about 0.55, so the upper pieces, from 0.75, are well under
    // the limit of 0.5 as well.
    for (int i = 0; i < 20; ++i) {
        engine.RunFrame(STEP);
    }
    PhysicsSimulation& sim = engine.GetSystem<PhysicsWorld>()->GetSimulation();
    ASSERT_EQ(sim.GetStats().clusters, 1);
    for (Rigidbody* body : pieces) {
        // Set through the component while the piece is part of a cluster; the component must still
        // report its own value after the next frame.
        body->SetDrag(10.0f);
    }
    engine.RunFrame(STEP);
    for (Rigidbody* body : pieces) {
        const glm::vec3 shown = body->GetTransform().GetPosition();
        const glm::vec3 simulated = sim.GetBodyPose(body->GetHandle()).position;
        EXPECT_NEAR(glm::length(shown - simulated), 0.0f, 1e-5f) << "its transform follows its cluster";
        EXPECT_LT(shown.y, 2.0f * PIECE) << "it fell";
        EXPECT_EQ(body->GetSceneObject().GetLayer(), FREED_LAYER);
        EXPECT_EQ(sim.GetColliderLayer(sim.GetBodyColliders(body->GetHandle())[0]), FREED_LAYER);
        EXPECT_FLOAT_EQ(body->GetDrag(), 10.0f);
        EXPECT_FALSE(body->IsSleeping());
    }
}

TEST(DebrisFiguresTest, CountOnlyFreedPiecesFromWhereTheyWereFreed) {
    PhysicsSimulation space(Weightless());
    EXPECT_EQ(space.GetDebrisFigures().pieces, 0);
    const auto held = [&space](const glm::vec3& at) {
        BodyDesc body;
        body.pose.position = at;
        body.constraints = RigidbodyConstraints::FreezeAll;
        const BodyHandle h = space.CreateBody(body);
        ColliderDesc box;
        box.halfExtents = glm::vec3(PIECE * 0.5f);
        box.body = h;
        (void)space.CreateCollider(box);
        return h;
    };
    const BodyHandle a = held({0.0f, 0.0f, 0.0f});
    const BodyHandle b = held({0.0f, 2.0f, 0.0f});
    BodyDesc ball; // moving from the start: never freed, never counted
    ball.pose.position = {5.0f, 0.0f, 0.0f};
    ball.velocity = {0.0f, 3.0f, 0.0f};
    (void)space.CreateBody(ball);
    space.Step(STEP);
    EXPECT_EQ(space.GetDebrisFigures().pieces, 0) << "held pieces are not debris yet";
    for (const auto& [piece, velocity] :
         {std::pair{a, glm::vec3(1.0f, 0.0f, 0.0f)}, std::pair{b, glm::vec3(-1.0f, 0.0f, 0.0f)}}) {
        // Lifting the constraints is what makes a piece count as freed, and its place at that
        // moment is where its travel is measured from. The velocity comes after, since a frozen
        // piece is not to move.
        space.SetConstraints(piece, RigidbodyConstraints::None);
        space.SetVelocity(piece, velocity);
    }
    // Sixty steps make one second, so a speed of 1 gives a travel of 1.
    for (int i = 0; i < 60; ++i) {
        space.Step(STEP);
    }
    // Each moved one unit: to (1, 0, 0) and (-1, 2, 0), whose mean is (0, 1, 0).
    const PhysicsSimulation::DebrisFigures figures = space.GetDebrisFigures();
    EXPECT_EQ(figures.pieces, 2);
    EXPECT_NEAR(figures.meanTravel, 1.0, 0.02);
    // Both pieces lie equally far from the mean: (1, 0, 0) - (0, 1, 0) has length sqrt(2), and so
    // has (-1, 2, 0) - (0, 1, 0).
    EXPECT_NEAR(figures.spread, std::sqrt(2.0), 0.03);
    space.DestroyBodyAndColliders(b);
    EXPECT_EQ(space.GetDebrisFigures().pieces, 1) << "a destroyed piece no longer counts";
    // A single piece is its own mean, so its distance from it is 0.
    EXPECT_NEAR(space.GetDebrisFigures().spread, 0.0, 1e-6);
}
