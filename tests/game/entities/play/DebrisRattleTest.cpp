/*
 * Drops small boxes onto a floor in a real physics world and checks which rattles come out of the
 * tracked bodies. The fixture builds the floor, spawns the pieces and steps the engine, asking for
 * a rattle after each frame. The tests then hold the collected rattles against the number of
 * pieces, the allowed rate and the place of landing. Pieces have to be handed to Track before the
 * frames run, since their fall is watched frame by frame. The volume curve is checked on its own,
 * without an engine.
 */
#include "game/entities/play/DebrisRattle.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace {

struct DebrisRattleTest : ::testing::Test {
    engine::Engine engine;
    // Declared after the engine because its initializer uses it; members are initialized in
    // declaration order, so swapping the two would use an engine that does not exist yet.
    engine::PhysicsWorld& physics = engine.AddSystem(std::make_unique<engine::PhysicsWorld>(engine));

    DebrisRattleTest() {
        auto& floor = engine.CreateObject("floor");
        // The box is 1 high and centred at -0.5, so its top face lies at y = 0 and heights in the
        // tests count from there.
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<engine::BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
    }
    // `count` small pieces in a grid `height` above the floor, apart enough not to land on each other.
    std::vector<engine::Rigidbody*> Pieces(int count, float height) {
        std::vector<engine::Rigidbody*> pieces;
        for (int i = 0; i < count; ++i) {
            auto& piece = engine.CreateObject("piece");
            // Rows of 40, half a unit apart, leave gaps of 0.3 between pieces 0.2 wide. Piece 40
            // opens the second row at x = -10, z = -9.5.
            piece.GetTransform().SetPosition({static_cast<float>(i % 40) * 0.5f - 10.0f, height,
                                              static_cast<float>(i / 40) * 0.5f - 10.0f});
            piece.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(0.2f));
            pieces.push_back(&piece.AddComponent<engine::Rigidbody>());
        }
        return pieces;
    }
    // Runs `seconds` of frames; every rattle heard.
    std::vector<game::DebrisRattle::Rattle> Listen(game::DebrisRattle& rattle, float seconds,
                                                   float perSecond) {
        std::vector<game::DebrisRattle::Rattle> heard;
        // The engine steps first, so each Update sees the bodies as that frame left them. Two
        // seconds make 120 frames, and a frame yields at most one rattle.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            engine.RunFrame(1.0f / 60.0f);
            if (auto r = rattle.Update(1.0f / 60.0f, 1.5f, perSecond)) {
                heard.push_back(*r);
            }
        }
        return heard;
    }
};

TEST_F(DebrisRattleTest, LandingsArePooledIntoAFewRattlesAndAHeapIsSampled) {
    struct Case {
        int pieces;
        float perSecond;
    };
    // A single piece, a handful, a heap, the same heap at a lower rate, and a rate of zero, which
    // has to stay silent.
    for (const Case c : {Case{1, 8.0f}, Case{40, 8.0f}, Case{1000, 8.0f}, Case{1000, 2.0f}, Case{40, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.pieces << " pieces, " << c.perSecond << " a second");
        game::DebrisRattle rattle;
        const auto pieces = Pieces(c.pieces, 2.0f);
        rattle.Track(pieces);
        EXPECT_LE(rattle.GetTrackedCount(), game::DebrisRattle::MAX_TRACKED);
        const auto heard = Listen(rattle, 2.0f, c.perSecond);
        int landings = 0;
        for (const auto& r : heard) {
            // One rattle can stand for many landings, so the sum is compared with the number of
            // pieces and not with the number of rattles.
            landings += r.landings;
            // A piece 0.2 high at rest on the floor has its centre at 0.1.
            EXPECT_NEAR(r.position.y, 0.1f, 0.3f) << "heard where they land";
        }
        // The extra one allows for a rattle right at the start: at 8 a second, two seconds may
        // give 17.
        EXPECT_LE(static_cast<float>(heard.size()), c.perSecond * 2.0f + 1.0f);
        if (c.perSecond > 0.0f) {
            // A fall of 2 m lands at about 6 m/s: each piece is heard landing, a sampled heap as a whole.
            EXPECT_GE(landings, c.pieces * 9 / 10);
            EXPECT_LE(landings, c.pieces * 2) << "a bounce may land again, no more";
        } else {
            EXPECT_TRUE(heard.empty());
        }
        // The engine lives on through all cases, so the pieces go before the next grid is spawned
        // in the same places.
        for (auto* piece : pieces) {
            engine::DestroyImmediate(piece->GetSceneObject());
        }
    }
}

TEST_F(DebrisRattleTest, APieceThatSettlesWithoutAFallIsNoLanding) {
    game::DebrisRattle rattle;
    // The bottom faces start 0.01 above the floor, far too little to pick up speed.
    const auto low = Pieces(20, 0.11f); // on the floor almost at once
    rattle.Track(low);
    // At 60 a second the rate would allow a rattle on every frame, so the silence comes from the
    // missing fall and not from the limit.
    EXPECT_TRUE(Listen(rattle, game::DebrisRattle::TRACK_TIME + 0.1f, 60.0f).empty());
    EXPECT_EQ(rattle.GetTrackedCount(), 0u) << "forgotten after the listening time";
}

TEST(DebrisRattleVolume, GrowsWithThePiecesThatLandUpToFull) {
    // Zero landings give the same floor value as one.
    EXPECT_FLOAT_EQ(game::DebrisRattle::Volume(0), 0.3f);
    EXPECT_FLOAT_EQ(game::DebrisRattle::Volume(1), 0.3f);
    EXPECT_FLOAT_EQ(game::DebrisRattle::Volume(4), 0.7f);
    EXPECT_FLOAT_EQ(game::DebrisRattle::Volume(1000), 1.0f);
}

} // namespace
