/*
 * Checks when freed pieces come to rest, what wakes them again, and that piles do not sink into
 * each other or the floor. The fixture owns one simulation, and its helpers place a floor whose
 * top face is at y = 0 and cubes of side 0.5, so a cube lying on the floor has its centre at 0.25.
 * Tests build a scene, run whole steps of 1/60 s, then read poses and the resting state. The heap
 * test makes its own simulation because it needs other settings.
 */
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsSimulation.h"

using namespace engine;

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr float PIECE = 0.5f;
constexpr int FREED_LAYER = 7;

// Being a struct keeps the members public, which lets the free function ExpectTopPieceFallsAfter
// use the simulation and the helpers.
struct RestTest : ::testing::Test {
    PhysicsSimulation sim;

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            sim.Step(STEP);
        }
    }

    void Floor() {
        ColliderDesc floor;
        floor.halfExtents = {20.0f, 0.5f, 20.0f};
        floor.pose.position = {0.0f, -0.5f, 0.0f};
        (void)sim.CreateCollider(floor);
    }

    BodyHandle Piece(const glm::vec3& at, bool held, glm::vec3 velocity = glm::vec3(0.0f)) {
        BodyDesc body;
        body.pose.position = at;
        body.constraints = held ? RigidbodyConstraints::FreezeAll : RigidbodyConstraints::None;
        body.layer = FREED_LAYER;
        body.velocity = velocity;
        const BodyHandle handle = sim.CreateBody(body);
        ColliderDesc box;
        box.halfExtents = glm::vec3(PIECE * 0.5f);
        box.layer = FREED_LAYER;
        box.body = handle;
        (void)sim.CreateCollider(box);
        return handle;
    }

    // A piece freed where it stands, as a ball's contact frees it: it rests there if held up.
    BodyHandle RestingPiece(const glm::vec3& at) {
        const BodyHandle piece = Piece(at, true);
        sim.SetConstraints(piece, RigidbodyConstraints::None);
        return piece;
    }

    glm::vec3 At(BodyHandle body) const { return sim.GetBodyPose(body).position; }
};

} // namespace

TEST_F(RestTest, TallStackOfMovingPiecesComesToRestWhereItStands) {
    // The bottom of a tall stack carries the whole column; the solver's leftover speed there
    // must not keep it awake.
    Floor();
    std::vector<BodyHandle> stack;
    for (int y = 0; y < 14; ++y) {
        // The small downward speed makes the pieces start out moving, unlike those from
        // RestingPiece. Centres run from 0.25 to 0.25 + 13 * 0.5 = 6.75, each cube touching the
        // next.
        stack.push_back(Piece({0.0f, 0.25f + y * PIECE, 0.0f}, false, {0.0f, -0.01f, 0.0f}));
    }
    Steps(120);
    for (int y = 0; y < 14; ++y) {
        EXPECT_TRUE(sim.IsResting(stack[y])) << "piece " << y;
        EXPECT_NEAR(At(stack[y]).y, 0.25f + y * PIECE, 0.05f) << "piece " << y;
        EXPECT_NEAR(At(stack[y]).x, 0.0f, 0.05f) << "piece " << y;
    }
}

TEST_F(RestTest, ThrownPiecesPileUpWithoutPassingThroughAndComeToRest) {
    Floor();
    std::vector<BodyHandle> pieces;
    std::uint32_t h = 12345u;
    const auto next = [&h] {
        // Unsigned arithmetic wraps by definition, so the fixed seed gives the same kicks on every
        // run and platform.
        h = h * 1664525u + 1013904223u;
        // Takes 16 bits of the state, scales them to 0..1 and then to -1..1: 0 becomes -1 and
        // 65535 becomes 1.
        return static_cast<float>((h >> 8) & 0xFFFFu) / 65535.0f * 2.0f - 1.0f;
    };
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            for (int z = 0; z < 6; ++z) {
                const glm::vec3 at{(x - 2.5f) * PIECE, 0.25f + y * PIECE, (z - 2.5f) * PIECE};
                // Braces evaluate their items from left to right, so x, y and z take their draws
                // in a fixed order. The sideways kick is within -2..2 and the upward one within
                // 0..4, so no piece is thrown down at the start.
                const glm::vec3 kick{next() * 2.0f, next() * 2.0f + 2.0f, next() * 2.0f};
                pieces.push_back(Piece(at, false, kick));
            }
        }
    }
    Steps(600);
    int resting = 0;
    for (BodyHandle p : pieces) {
        resting += sim.IsResting(p) ? 1 : 0;
        EXPECT_GT(At(p).y, 0.25f - 0.05f) << "sunk into the floor";
    }
    EXPECT_EQ(resting, static_cast<int>(pieces.size()));
    // Two unit-ish boxes whose centres are closer than this overlap by far more than a contact.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            // Cubes of side 0.5 that do not overlap have centres at least 0.5 apart however they
            // are turned, since each holds a sphere of radius 0.25. The limit of 0.4 leaves room
            // for slight contact overlap and rounding.
            ASSERT_GT(glm::length(At(pieces[i]) - At(pieces[j])), PIECE * 0.8f) << i << " inside " << j;
        }
    }
}

TEST(PhysicsHeapTest, AHeapFreedInMidAirFallsAsOneAndLandsWithoutPassingThrough) {
    // Hundreds of separate pieces falling together leave their broadphase boxes in the same steps,
    // so their pairs (the floor's among them) are searched for all at once.
    PhysicsSettings settings;
    // Clusters are on by default, so they must be switched off before the simulation is built from
    // these settings.
    settings.clusters = false;
    PhysicsSimulation sim(settings);
    ColliderDesc floor;
    floor.halfExtents = {20.0f, 0.5f, 20.0f};
    floor.pose.position = {0.0f, -0.5f, 0.0f};
    (void)sim.CreateCollider(floor);
    std::vector<BodyHandle> pieces;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 10; ++x) {
            for (int z = 0; z < 10; ++z) {
                BodyDesc body;
                body.pose.position = {(x - 4.5f) * PIECE, 3.0f + y * PIECE, (z - 4.5f) * PIECE};
                body.constraints = RigidbodyConstraints::FreezeAll;
                body.layer = FREED_LAYER;
                pieces.push_back(sim.CreateBody(body));
                ColliderDesc box;
                box.halfExtents = glm::vec3(PIECE * 0.5f);
                box.layer = FREED_LAYER;
                box.body = pieces.back();
                (void)sim.CreateCollider(box);
            }
        }
    }
    // One step runs while the heap is still held, so the pieces are released in a simulation that
    // is already running.
    sim.Step(STEP);
    for (const BodyHandle piece : pieces) {
        sim.SetConstraints(piece, RigidbodyConstraints::None);
    }
    for (int i = 0; i < 240; ++i) {
        sim.Step(STEP);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const glm::vec3 at = sim.GetBodyPose(pieces[i]).position;
        ASSERT_GT(at.y, PIECE * 0.5f - 0.05f) << "piece " << i << " sank into the floor";
        // The lowest row starts at 3.0, so a piece still hanging where it began fails. Four rows
        // stacked on the floor reach a centre of 1.75, below this limit of 2.0.
        ASSERT_LT(at.y, 4.0f * PIECE) << "piece " << i << " did not land";
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            ASSERT_GT(glm::length(at - sim.GetBodyPose(pieces[j]).position), PIECE * 0.8f)
                << i << " inside " << j;
        }
    }
}

TEST_F(RestTest, KnockingAPieceWakesWhatStandsOnItButNotItsHigherSideNeighbour) {
    Floor();
    // A pedestal of a held piece sunk into the floor lifts the neighbour a little above `knocked`.
    (void)Piece({PIECE, -0.05f, 0.0f}, true);
    const BodyHandle knocked = RestingPiece({0.0f, 0.25f, 0.0f});
    const BodyHandle onTop = RestingPiece({0.0f, 0.75f, 0.0f});
    // The pedestal's top face is at -0.05 + 0.25 = 0.20, which is where this piece's bottom face
    // lies. It touches the side of `knocked` between 0.20 and 0.50 but does not stand on it.
    const BodyHandle neighbour = RestingPiece({PIECE, 0.45f, 0.0f});
    Steps(1);
    ASSERT_TRUE(sim.IsResting(knocked));
    ASSERT_TRUE(sim.IsResting(onTop));
    ASSERT_TRUE(sim.IsResting(neighbour));

    // The push goes along -x, away from the neighbour. No step runs before the next two checks, so
    // the waking has to happen inside this call.
    sim.SetVelocity(knocked, {-8.0f, 0.0f, 0.0f});
    EXPECT_FALSE(sim.IsResting(onTop)) << "it would float";
    EXPECT_TRUE(sim.IsResting(neighbour)) << "its own pedestal holds it";
    Steps(60);
    EXPECT_NEAR(At(onTop).y, 0.25f, 0.05f);
    EXPECT_NEAR(At(neighbour).y, 0.45f, 0.01f);
    EXPECT_TRUE(sim.IsResting(neighbour));
}

// Stands one piece on another, takes the bottom one away with `removal`, and checks that the top
// piece does not stay floating where it rested.
void ExpectTopPieceFallsAfter(RestTest& t, const std::function<void(BodyHandle)>& removal) {
    t.Floor();
    const BodyHandle bottom = t.RestingPiece({0.0f, 0.25f, 0.0f});
    const BodyHandle top = t.RestingPiece({0.0f, 0.75f, 0.0f});
    t.Steps(5);
    ASSERT_TRUE(t.sim.IsResting(top));
    // The support goes between two steps, after the top piece was seen resting, so the removal
    // itself has to wake it. The piece then has 90 steps, 1.5 s, to drop from 0.75 to 0.25.
    removal(bottom);
    t.Steps(90);
    EXPECT_NEAR(t.At(top).y, 0.25f, 0.05f) << "the top piece lost its support";
}

TEST_F(RestTest, WhatRestsOnADestroyedBodyFalls) {
    ExpectTopPieceFallsAfter(*this, [this](BodyHandle bottom) { sim.DestroyBodyAndColliders(bottom); });
}

TEST_F(RestTest, WhatRestsOnABodyWhoseColliderIsDestroyedFalls) {
    // The bottom body stays alive here and loses only its shape, so waking cannot depend on the
    // body being destroyed.
    ExpectTopPieceFallsAfter(*this, [this](BodyHandle bottom) {
        for (const ColliderHandle collider : sim.GetBodyColliders(bottom)) {
            sim.DestroyCollider(collider);
        }
    });
}
