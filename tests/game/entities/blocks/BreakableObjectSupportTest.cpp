// What holds a block set up: a held piece that no chain of held pieces links to the ground is
// freed and counted after a contact (a cut stem drops the cap), and the set tells how many of its
// pieces really left their place.

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/entities/PlayFixture.h"
#include "game/entities/ball/FallObject.h"
#include "game/entities/blocks/BreakableObjectSupport.h"
#include "utils/LayerNames.h"

using namespace game;

namespace {

constexpr float SIZE = 0.25f;

// A block of the listed cells (x, y, z), laid out over a grid of `size` cells.
BlockData CellBlock(const char* name, glm::ivec3 size, std::vector<glm::ivec3> cells,
                    glm::vec3 position = glm::vec3(0.0f)) {
    BlockData block = playtest::GridBlock(name, 1, 1, position);
    block.gridSize = size;
    block.cells = std::move(cells);
    return block;
}

std::vector<glm::ivec3> Box(glm::ivec3 low, glm::ivec3 high) {
    std::vector<glm::ivec3> cells;
    for (int y = low.y; y <= high.y; ++y) {
        for (int z = low.z; z <= high.z; ++z) {
            for (int x = low.x; x <= high.x; ++x) {
                cells.emplace_back(x, y, z);
            }
        }
    }
    return cells;
}

class BreakableObjectSupportTest : public playtest::PlayFixture {
protected:
    static std::vector<engine::Rigidbody*> Pieces(const BreakableObject& block) {
        std::vector<engine::Rigidbody*> pieces;
        for (engine::MeshRenderer* r : block.GetPieceMeshRenderers()) {
            pieces.push_back(r->GetSceneObject().GetComponent<engine::Rigidbody>());
        }
        return pieces;
    }
    static int Freed(const BreakableObject& block) {
        const auto pieces = Pieces(block);
        return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [](engine::Rigidbody* p) {
            return p->GetSceneObject().GetLayer() == utils::LayerNames::ACTİVE_PİECES_INT;
        }));
    }
    // Frees the pieces of `block` in the layer `y` of its grid left of `maxX`, as a contact would.
    static void CutLayer(BreakableObject& block, float y, float maxX) {
        for (engine::Rigidbody* piece : Pieces(block)) {
            const glm::vec3 at = piece->GetTransform().GetLocalPosition();
            if (std::abs(at.y - (y + 0.5f) * SIZE) < 0.01f && at.x < maxX) {
                block.FreePiece(*piece);
            }
        }
    }
    static BreakableObjectSupport& Support(BreakableObjectController& set) {
        return *set.GetComponent<BreakableObjectSupport>();
    }
};

} // namespace

TEST_F(BreakableObjectSupportTest, WhatLosesItsHeldPathToTheGroundIsFreedAndCounted) {
    struct Case {
        const char* name;
        std::vector<BlockData> blocks;
        int cutBlock;
        float cutLayer;
        float cutBelowX;
        std::vector<int> freedAfter; // per block, pieces freed in all once the cut has been followed
    };
    const Case cases[] = {
        // A 2 x 2 stem of three layers under a 6 x 6 cap: cutting the stem's middle drops its top
        // layer and the whole cap, a block of its own.
        {"cut stem",
         {CellBlock("Stem", {2, 3, 2}, Box({0, 0, 0}, {1, 2, 1})),
          CellBlock("Cap", {6, 1, 6}, Box({0, 0, 0}, {5, 0, 5}), {0.0f, 3 * SIZE, 0.0f})},
         0,
         1.0f,
         INFINITY,
         {8, 36}},
        // An arch of one block: one leg cut, the lintel still stands on the other.
        {"arch on one leg",
         {CellBlock("Arch", {5, 4, 1},
                    [] {
                        auto cells = Box({0, 0, 0}, {0, 2, 0});
                        const auto right = Box({4, 0, 0}, {4, 2, 0});
                        const auto lintel = Box({0, 3, 0}, {4, 3, 0});
                        cells.insert(cells.end(), right.begin(), right.end());
                        cells.insert(cells.end(), lintel.begin(), lintel.end());
                        return cells;
                    }())},
         0,
         1.0f,
         0.0f,
         {1}},
        // A cap laid half a piece aside still rests on the stem it overlaps, and falls with it.
        {"half a piece aside",
         {CellBlock("Stem", {2, 3, 2}, Box({0, 0, 0}, {1, 2, 1})),
          CellBlock("Cap", {6, 1, 6}, Box({0, 0, 0}, {5, 0, 5}), {0.5f * SIZE, 3 * SIZE, 0.0f})},
         0,
         0.0f,
         INFINITY,
         {12, 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BreakableObjectController& set = BlockSet(c.blocks, SIZE);
        Frames(1);
        BreakableObjectSupport& support = Support(set);
        EXPECT_EQ(support.CountUnsupported(), 0) << "the set as built stands";
        BreakableObject& cut = *set.currentBreakableObjects[static_cast<std::size_t>(c.cutBlock)];
        CutLayer(cut, c.cutLayer, c.cutBelowX);
        const int cutPieces = Freed(cut);
        ASSERT_GT(cutPieces, 0);
        std::vector<engine::Rigidbody*> freed;
        int expectedMore = -cutPieces;
        for (int n : c.freedAfter) {
            expectedMore += n;
        }
        EXPECT_EQ(support.CountUnsupported(), expectedMore);
        EXPECT_EQ(support.FreeUnsupported(freed), expectedMore);
        EXPECT_EQ(static_cast<int>(freed.size()), expectedMore);
        EXPECT_EQ(support.CountUnsupported(), 0) << "nothing held hangs in the air";
        for (std::size_t b = 0; b < set.currentBreakableObjects.size(); ++b) {
            const BreakableObject& block = *set.currentBreakableObjects[b];
            EXPECT_EQ(Freed(block), c.freedAfter[b]) << block.GetSceneObject().GetName();
            EXPECT_FLOAT_EQ(block.activePiece, static_cast<float>(c.freedAfter[b])) << "one damage step each";
        }
        engine::DestroyImmediate(set.GetSceneObject());
    }
}

// Which pieces hold each other as built, wherever and however large the set is laid: two 3 x 3 x 3
// cubes, the second beside or on the first (or far off, on a third). What hangs shows in the
// unsupported count; a piece with six neighbours (a cube's centre, a face centre against the other
// cube) is not on the outline.
TEST_F(BreakableObjectSupportTest, PiecesHoldEachOtherAcrossBlocksWhereverTheSetIsLaid) {
    struct Case {
        const char* name;
        float size;
        std::vector<glm::vec3> at; // each cube's low corner, in pieces
        glm::vec3 turnAxis;        // the set is turned 37 degrees about it (zero: not turned)
        int unsupported;
        int outline;
    };
    const Case cases[] = {
        {"side by side", 0.25f, {{0, 0, 0}, {3, 0, 0}}, {}, 0, 50},
        {"side by side at negative coordinates", 1.0f, {{-40, -7, -12}, {-37, -7, -12}}, {}, 0, 50},
        {"side by side, small pieces far out", 0.1f, {{900, 3, -700}, {900, 3, -703}}, {}, 0, 50},
        {"side by side in a turned set", 0.25f, {{0, 0, 0}, {3, 0, 0}}, {1, 2, 0.5f}, 0, 50},
        {"within the gap tolerance", 0.25f, {{0, 0, 0}, {3.2f, 0, 0}}, {}, 0, 50},
        {"a gap between them", 0.25f, {{0, 0, 0}, {3.3f, 0, 0}}, {}, 0, 52},
        {"half a piece up beside", 0.25f, {{0, 0, 0}, {3, 0.5f, 0}}, {}, 0, 44},
        {"on top", 0.5f, {{-2, -1, -2}, {-2, 2, -2}}, {}, 0, 50},
        {"a gap above", 0.5f, {{-2, -1, -2}, {-2, 2.3f, -2}}, {}, 27, 52},
        // Blocks thousands of pieces apart: the far pair still holds together, or hangs.
        {"far off on a third", 0.25f, {{0, 0, 0}, {4000, 0, 0}, {4000, 3, 0}}, {}, 0, 76},
        {"far off above a gap", 0.25f, {{0, 0, 0}, {-4000, 0, 9}, {-4000, 3.3f, 9}}, {}, 27, 78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BlockData> blocks;
        for (const glm::vec3& at : c.at) {
            blocks.push_back(CellBlock("Cube", {3, 3, 3}, Box({0, 0, 0}, {2, 2, 2}), at * c.size));
        }
        BreakableObjectController& set = BlockSet(blocks, c.size);
        if (c.turnAxis != glm::vec3(0.0f)) {
            set.GetTransform().SetRotation(glm::angleAxis(glm::radians(37.0f), glm::normalize(c.turnAxis)));
        }
        Frames(1);
        BreakableObjectSupport& support = Support(set);
        EXPECT_EQ(support.CountUnsupported(), c.unsupported);
        EXPECT_EQ(static_cast<int>(support.GetBuiltOutline().size()), c.outline);
        engine::DestroyImmediate(set.GetSceneObject());
    }
}

TEST_F(BreakableObjectSupportTest, DisplacedPiecesAreCountedPerBlockAndAveragedOverTheBlocks) {
    BreakableObjectController& set =
        BlockSet({CellBlock("Low", {4, 1, 1}, Box({0, 0, 0}, {3, 0, 0})),
                  CellBlock("High", {4, 1, 1}, Box({0, 0, 0}, {3, 0, 0}), {0.0f, SIZE, 0.0f})},
                 SIZE);
    Frames(1);
    BreakableObjectSupport& support = Support(set);
    EXPECT_FLOAT_EQ(support.GetDisplacedRate(), 0.0f);
    const auto low = Pieces(*set.currentBreakableObjects[0]);
    // Two of the low block's four pieces leave their place, a third moves less than half a piece.
    for (engine::Rigidbody* piece : {low[0], low[1]}) {
        set.currentBreakableObjects[0]->FreePiece(*piece);
        piece->GetTransform().SetPosition(piece->GetTransform().GetPosition() + glm::vec3(0.6f * SIZE, 0, 0));
    }
    set.currentBreakableObjects[0]->FreePiece(*low[2]);
    low[2]->GetTransform().SetPosition(low[2]->GetTransform().GetPosition() + glm::vec3(0, 0, 0.4f * SIZE));
    EXPECT_FLOAT_EQ(support.GetDisplacedRate(), (50.0f + 0.0f) / 2.0f);
    // Where the pieces started moves with the set.
    set.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(support.GetDisplacedRate(), 25.0f);
}

// A freed piece's way out: towards the sides where nothing stands, never into the held pieces.
TEST_F(BreakableObjectSupportTest, AFreedPiecesWayOutLeadsToTheOpenSideAndTurnsWithTheSet) {
    // A 5 x 5 slab one piece thick; piece (x, z) is entry z * 5 + x.
    const auto at = [](int x, int z) { return static_cast<std::size_t>(z * 5 + x); };
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> freed;
        std::pair<int, int> left; // also freed, and moved off its place (none: -1, -1)
        float turn;               // degrees the set is turned about the vertical
        std::pair<int, int> asked;
        glm::vec3 way; // in the slab's own axes
    };
    std::vector<std::pair<int, int>> leftColumns;
    for (int z = 0; z < 5; ++z) {
        for (int x = 0; x <= 2; ++x) {
            leftColumns.emplace_back(x, z);
        }
    }
    const Case cases[] = {
        // Beside the standing columns, out through the freed ones (to the far side, not to the
        // nearer front and back that take as many steps each way).
        {"beside what stands", leftColumns, {-1, -1}, 0.0f, {2, 2}, {-1, 0, 0}},
        {"on the open front", leftColumns, {-1, -1}, 0.0f, {2, 0}, {0, 0, -1}},
        {"turned with the set", leftColumns, {-1, -1}, 90.0f, {2, 2}, {-1, 0, 0}},
        {"beside a piece that left", {{2, 2}}, {2, 1}, 0.0f, {2, 2}, {0, 0, -1}},
        {"shut in", {{2, 2}}, {-1, -1}, 0.0f, {2, 2}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BreakableObjectController& set =
            BlockSet({CellBlock("Slab", {5, 1, 5}, Box({0, 0, 0}, {4, 0, 4}))}, SIZE);
        set.GetTransform().SetRotation(glm::angleAxis(glm::radians(c.turn), glm::vec3(0, 1, 0)));
        Frames(1);
        BreakableObject& slab = *set.currentBreakableObjects[0];
        const auto pieces = Pieces(slab);
        for (const auto& [x, z] : c.freed) {
            slab.FreePiece(*pieces[at(x, z)]);
        }
        if (c.left.first >= 0) {
            engine::Rigidbody& left = *pieces[at(c.left.first, c.left.second)];
            slab.FreePiece(left);
            left.GetTransform().SetPosition(left.GetTransform().GetPosition() + glm::vec3(0, 2 * SIZE, 0));
        }
        const std::vector<glm::vec3> ways =
            Support(set).WaysOut({pieces[at(c.asked.first, c.asked.second)], pieces[at(4, 4)]});
        ASSERT_EQ(ways.size(), 2u);
        const glm::vec3 expected = set.GetTransform().TransformDirection(c.way);
        EXPECT_NEAR(ways[0].x, expected.x, 1e-4f);
        EXPECT_NEAR(ways[0].y, 0.0f, 1e-4f);
        EXPECT_NEAR(ways[0].z, expected.z, 1e-4f);
        EXPECT_EQ(ways[1], glm::vec3(0.0f)) << "a held piece goes nowhere";
        engine::DestroyImmediate(set.GetSceneObject());
    }
    // A body that is not one of the set's pieces has no way out of it.
    BreakableObjectController& one = BlockSet({CellBlock("One", {1, 1, 1}, Box({0, 0, 0}, {0, 0, 0}))}, SIZE);
    BreakableObjectController& other =
        BlockSet({CellBlock("Other", {1, 1, 1}, Box({0, 0, 0}, {0, 0, 0}))}, SIZE);
    Frames(1);
    engine::Rigidbody& stranger = *Pieces(*other.currentBreakableObjects[0])[0];
    other.currentBreakableObjects[0]->FreePiece(stranger);
    EXPECT_EQ(Support(one).WaysOut({&stranger}), std::vector<glm::vec3>{glm::vec3(0.0f)});
}

// A beam on the side of a tower's top layer: a ball that takes the tower's top off drops the beam.
TEST_F(BreakableObjectSupportTest, ABallThatCutsTheHoldDropsWhatHungOnItAndTheCollapseShows) {
    for (const bool drop : {true, false}) {
        SCOPED_TRACE(drop ? "unsupported pieces fall" : "the switch off");
        setting.dropUnsupportedPieces = drop;
        BreakableObjectController& set =
            BlockSet({CellBlock("Tower", {2, 6, 2}, Box({0, 0, 0}, {1, 5, 1})),
                      CellBlock("Beam", {8, 1, 2}, Box({0, 0, 0}, {7, 0, 1}), {5 * SIZE, 5 * SIZE, 0.0f})},
                     SIZE);
        InjectAll();
        contactRates.clear();
        engine::SceneObject& ballObject = container.InstantiateTemplate(ballTemplate);
        FallObject& ball = *ballObject.GetComponent<FallObject>();
        ball.SetMass(1.0f, 0.0f);
        Frames(1);
        ball.TriggerFalling(false);
        while (contactRates.empty() && engine.GetTime().frameCount < 2000) {
            Frames(1);
        }
        ASSERT_FALSE(contactRates.empty());
        BreakableObject& beam = *set.currentBreakableObjects[1];
        BreakableObjectSupport& support = Support(set);
        if (drop) {
            EXPECT_EQ(support.CountUnsupported(), 0);
            EXPECT_EQ(Freed(beam), 16) << "the whole beam lost its hold";
            EXPECT_FLOAT_EQ(beam.activePiece, 16.0f);
            Seconds(2.0f);
            const float collapse = static_cast<float>(set.GetDamageTaken());
            EXPECT_NEAR(support.GetDisplacedRate(), collapse, 10.0f) << "what is counted is what moved";
        } else {
            EXPECT_GT(support.CountUnsupported(), 0) << "the beam hangs in the air";
            EXPECT_LT(Freed(beam), 16);
        }
        engine::DestroyImmediate(ballObject);
        engine::DestroyImmediate(set.GetSceneObject());
    }
}

TEST(BreakableObjectSupportShippedTest, EveryShippedSetStandsAsBuilt) {
    engine::Engine engine;
    const Setting setting;
    BlockSet::RegisterAll(engine.GetResources(), setting);
    const nlohmann::json& index = engine.GetResources().LoadJson("blocksets/blocksets.json");
    ASSERT_FALSE(index.at("blockSets").empty());
    for (const nlohmann::json& file : index.at("blockSets")) {
        const std::string path = "blocksets/" + file.get<std::string>();
        const std::string name = engine.GetResources().LoadJson(path).at("name").get<std::string>();
        SCOPED_TRACE(name);
        const engine::ObjectTemplate* t = engine.GetResources().FindTemplate(BlockSet::TemplatePath(name));
        ASSERT_NE(t, nullptr);
        engine::SceneObject& root = engine.Instantiate(*t);
        EXPECT_EQ(root.GetComponent<BreakableObjectSupport>()->CountUnsupported(), 0)
            << "a piece held only by an edge or by nothing would fall at the first contact";
        engine::DestroyImmediate(root);
    }
}
