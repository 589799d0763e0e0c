/*
 * Takes block sets from JSON to built blocks and to thinned files. FromJson turns a document into
 * BlockSetData or throws with the file and field named; MakeTemplate builds a template from that
 * data; DecreaseBlockSetPieces returns a copy with inner pieces removed, and RunDecreasePiecesTool
 * does this to a file on disk. Many cases start from Valid, a small good document, and change one
 * part of it, so a refusal can be traced to that part. Thinning is random but repeatable by its
 * seed, which the comparisons rely on.
 */
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/TestDataDir.h"
#include "game/data/Setting.h"
#include "game/entities/blocks/BlockSet.h"
#include "game/entities/blocks/BlockSetDecreasing.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/blocks/BreakableObjectPiece.h"
#include "game/entities/blocks/BreakableObjectPiecesDecreaser.h"
#include "utils/LayerNames.h"
#include "utils/TagNames.h"

using namespace game;
using nlohmann::json;

namespace {

// A fresh copy for each call, so tests may alter it freely. Its two blocks cover both ways to give
// pieces: a 3 x 2 x 3 grid with a hole, and rows of characters where # is a piece and . a gap.
json Valid() {
    return json::parse(R"({
        "name": "Two", "pieceSize": 0.5, "themeMaterials": ["#101010", "#202020"],
        "blocks": [
            {"name": "Low", "materials": ["#a00000", "#00a000", "#0000a0", "#a0a000", "#00a0a0", "#a000a0"],
             "thresholds": [1, 2, 3, 4, 5], "grid": {"size": [3, 2, 3], "holes": [[1, 1, 1]]}},
            {"name": "High", "position": [0, 1, 0],
             "materials": ["#a00000", "#00a000", "#0000a0", "#a0a000", "#00a0a0", "#a000a0"],
             "thresholds": [1, 2, 3, 4, 5], "breakRateMultiplier": [0, 2, 4, 6, 8, 10],
             "layers": [["##", "#."]]}
        ]})");
}

} // namespace

TEST(BlockSetDataTest, ReadsGridsWithHolesAndLayersOfCharacters) {
    const BlockSetData data = BlockSetData::FromJson(Valid(), "two.json");
    ASSERT_EQ(data.blocks.size(), 2u);
    EXPECT_EQ(data.blocks[0].cells.size(), 17u);
    EXPECT_EQ(data.blocks[0].gridSize, glm::ivec3(3, 2, 3));
    EXPECT_EQ(data.blocks[1].cells.size(), 3u);
    EXPECT_EQ(data.blocks[1].gridSize, glm::ivec3(2, 1, 2));
    EXPECT_EQ(data.blocks[1].breakRateMultiplier[1], 2.0f);
    // Low gives no breakRateMultiplier, so it gets the default of 0 to 5.
    EXPECT_EQ(data.blocks[0].breakRateMultiplier, (std::vector<float>{0, 1, 2, 3, 4, 5}));
    // Written back as layers, it reads the same.
    const BlockSetData again = BlockSetData::FromJson(data.ToJson(), "again.json");
    EXPECT_EQ(again.blocks[0].cells, data.blocks[0].cells);
    EXPECT_EQ(again.blocks[0].materials, data.blocks[0].materials);
}

TEST(BlockSetDataTest, BrokenDataNamesTheFileAndField) {
    const struct {
        const char* pointer;
        json value;
        const char* expected;
    } cases[] = {
        {"/name", 3, "field \"name\" must be a non-empty string"},
        {"/themeMaterials", json::array({"#000000"}),
         "field \"themeMaterials\" must be an array of at least 2"},
        {"/blocks/0/materials/2", "red", "field \"blocks\"[0].\"materials\"[2] must be a colour"},
        // exactly "#" and six hexadecimal digits: no sign, blank, prefix or shorthand
        {"/blocks/0/materials/2", "#-1-1-1", "field \"blocks\"[0].\"materials\"[2] must be a colour"},
        {"/blocks/0/materials/2", "# 1 1 1", "field \"blocks\"[0].\"materials\"[2] must be a colour"},
        {"/blocks/0/materials/2", "#+1+1+1", "field \"blocks\"[0].\"materials\"[2] must be a colour"},
        {"/blocks/0/materials/2", "#0x1234", "field \"blocks\"[0].\"materials\"[2] must be a colour"},
        {"/blocks/0/materials/2", "#fff", "field \"blocks\"[0].\"materials\"[2] must be a colour"},
        {"/blocks/0/materials/2", "#12345g", "field \"blocks\"[0].\"materials\"[2] must be a colour"},
        {"/blocks/1/materials", json::array({"#000000"}),
         "field \"blocks\"[1].\"materials\" must be an array of at least 6"},
        {"/blocks/0/thresholds", "1", "field \"blocks\"[0].\"thresholds\" must be an array"},
        {"/blocks/1/breakRateMultiplier", json::array({0, 1}), "must hold at least 6 numbers"},
        {"/blocks/0/grid/size", json::array({3, 0, 3}),
         "field \"blocks\"[0].\"grid\".\"size\"[1] must be a whole number from 1 to 256"},
        {"/blocks/0/grid/holes/0", json::array({1, 1}), "\"holes\"[0] must be three whole numbers"},
        {"/blocks/1/layers", json::array({json::array({"...."})}),
         "field \"blocks\"[1].\"layers\" holds no piece"},
        {"/pieceSize", -1, "field \"pieceSize\" must be a number from 0.001 to 100 (is -1)"},
    };
    for (const auto& c : cases) {
        json data = Valid();
        // The pointer picks one field of the good document and replaces it, so the expected
        // message can come from that field alone.
        data[json::json_pointer(c.pointer)] = c.value;
        try {
            (void)BlockSetData::FromJson(data, "two.json");
            ADD_FAILURE() << c.pointer;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            // rfind from position 0 finds the text only at the very start, so the message must
            // open with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("two.json: ", 0), 0u) << e.what();
        }
    }
    json missing = Valid();
    // With the grid gone, Low has neither grid nor layers, so nothing tells where its pieces are.
    missing["blocks"][0].erase("grid");
    EXPECT_THROW((void)BlockSetData::FromJson(missing, "two.json"), std::runtime_error);
}

TEST(BlockSetTest, TemplateBuildsBlocksOfHeldPieces) {
    engine::Engine engine;
    const Setting setting;
    const engine::ObjectTemplate t =
        BlockSet::MakeTemplate(BlockSetData::FromJson(Valid(), "two.json"), setting);
    engine::SceneObject& root = engine.Instantiate(t);
    auto* controller = root.GetComponent<BreakableObjectController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->currentBreakableObjects.size(), 2u);
    EXPECT_EQ(controller->breakableObjectMaterials.size(), 2u);
    EXPECT_EQ(controller->GetTotalPiece(), 20);
    BreakableObject& low = *controller->currentBreakableObjects[0];
    EXPECT_EQ(low.GetSceneObject().GetLayer(), utils::LayerNames::BREAKABLE_OBJECT_INT);
    EXPECT_EQ(low.setting, &setting);
    EXPECT_EQ(low.fakeMassListForTakeDamage.size(), 5u);
    EXPECT_EQ(low.breakableObjectMaterials.size(), 6u);
    EXPECT_EQ(low.pieceMeshRenderers.size(), 17u);
    auto* volume = low.GetSceneObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->IsTrigger());
    // The trigger covers the whole grid, hole included: 3, 2 and 3 cells of 0.5.
    EXPECT_EQ(volume->GetSize(), glm::vec3(1.5f, 1.0f, 1.5f));
    EXPECT_NE(low.GetSceneObject().GetComponent<engine::MeshRenderer>(), nullptr);
    int inner = 0;
    for (engine::MeshRenderer* renderer : low.pieceMeshRenderers) {
        engine::SceneObject& piece = renderer->GetSceneObject();
        EXPECT_EQ(piece.GetTransform().GetParent(), &low.GetTransform()) << "a direct child of its block";
        EXPECT_EQ(piece.GetLayer(), utils::LayerNames::PASSİVE_PİECES_INT);
        EXPECT_TRUE(piece.CompareTag(utils::TagNames::PİECE));
        ASSERT_NE(piece.GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_EQ(piece.GetComponent<engine::Rigidbody>()->GetConstraints(),
                  engine::RigidbodyConstraints::FreezeAll);
        EXPECT_EQ(piece.GetComponent<engine::BoxCollider>()->GetSize(), glm::vec3(0.5f));
        EXPECT_NE(piece.GetComponent<BreakableObjectPiece>(), nullptr);
        inner += renderer->GetMaterial()->GetColor() == BlockSet::InnerColour() ? 1 : 0;
        EXPECT_NE(renderer->GetOcclusion()[1] & engine::PieceOcclusion::PRESENT, 0u) << "held in the grid";
    }
    EXPECT_EQ(inner, 0) << "every piece of a 3 x 2 x 3 block with a hole shows a face";
    // A bottom-row piece's top face meets the upper layer's pieces beside it: a crease.
    int creased = 0;
    // The hole at 1, 1, 1 opens the top of the piece below it, and eight pieces of the upper layer
    // stand round that opening, so corners of face 2 must come out darkened somewhere in the
    // block.
    for (engine::MeshRenderer* renderer : low.pieceMeshRenderers) {
        for (int corner = 0; corner < 4; ++corner) {
            creased += engine::PieceOcclusion::Corner(renderer->GetOcclusion(), 2, corner) > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(creased, 0);
    EXPECT_FLOAT_EQ(controller->currentBreakableObjects[1]->GetTransform().GetPosition().y, 1.0f);
}

TEST(BlockSetTest, ShippedBlockSetsRegister) {
    engine::Engine engine;
    const Setting setting;
    BlockSet::RegisterAll(engine.GetResources(), setting);
    for (const char* name : {"Cube", "Tower", "Pyramid"}) {
        const engine::ObjectTemplate* t = engine.GetResources().FindTemplate(BlockSet::TemplatePath(name));
        ASSERT_NE(t, nullptr) << name;
        engine::SceneObject& root = engine.Instantiate(*t);
        EXPECT_GT(root.GetComponent<BreakableObjectController>()->GetTotalPiece(), 100) << name;
        engine::DestroyImmediate(root);
    }
}

TEST(BlockSetDecreasingTest, ThinsOnlyInnerPieces) {
    BlockSetData data = BlockSetData::FromJson(Valid(), "two.json");
    // Low alone is kept and filled to a solid 5 x 5 x 5 cube: 125 pieces, of which the inner 3 x 3
    // x 3 = 27 may go and the other 98 must stay.
    data.blocks.resize(1);
    data.blocks[0].gridSize = {5, 5, 5};
    data.blocks[0].cells.clear();
    for (int y = 0; y < 5; ++y) {
        for (int z = 0; z < 5; ++z) {
            for (int x = 0; x < 5; ++x) {
                data.blocks[0].cells.emplace_back(x, y, z);
            }
        }
    }
    std::ostringstream log;
    const BlockSetData thinned = DecreaseBlockSetPieces(data, log, 3);
    const auto& cells = thinned.blocks[0].cells;
    EXPECT_LT(cells.size(), 125u);
    EXPECT_GE(cells.size(), 125u - 27u);
    int outer = 0;
    for (const glm::ivec3& c : cells) {
        outer += (c.x == 0 || c.x == 4 || c.y == 0 || c.y == 4 || c.z == 0 || c.z == 4) ? 1 : 0;
    }
    EXPECT_EQ(outer, 98) << "every outer piece stays";
    // The second run writes to the same log, so the log's exact text has to be compared before it.
    EXPECT_EQ(log.str(), "parça düşürmeyi denedim\nliste doluyor\nliste yok ediliyor\n");
    EXPECT_EQ(DecreaseBlockSetPieces(data, log, 3).blocks[0].cells, cells)
        << "the same seed, the same result";
}

TEST(BlockSetDecreasingTest, ToolRewritesTheFileAndLeavesBrokenOnesAlone) {
    const testing_support::TempFolder folder("decrease");
    const std::filesystem::path& dir = folder.Path();
    std::filesystem::create_directories(dir);
    json data = Valid();
    // Nested braces make an object with the key size. The new grid drops the hole and gives 64
    // pieces, 8 of them inner, so the tool has something to take out.
    data["blocks"][0]["grid"] = {{"size", {4, 4, 4}}};
    const auto file = dir / "set.json";
    std::ofstream(file) << data.dump();
    std::ostringstream log;
    EXPECT_EQ(RunDecreasePiecesTool(file.string(), log), 0) << log.str();
    std::ifstream in(file);
    const BlockSetData written = BlockSetData::FromJson(json::parse(in), file.string());
    EXPECT_LT(written.blocks[0].cells.size(), 64u);
    // The three pieces of High lie in a single layer, all of them outer, so none may go.
    EXPECT_EQ(written.blocks[1].cells.size(), 3u);

    const auto broken = dir / "broken.json";
    // Cut off after the key, this cannot be parsed. The tool must return 1, say so in the log and
    // leave the text as it was.
    std::ofstream(broken) << "{\"name\": ";
    std::ostringstream brokenLog;
    EXPECT_EQ(RunDecreasePiecesTool(broken.string(), brokenLog), 1);
    EXPECT_NE(brokenLog.str().find("broken.json: not valid JSON"), std::string::npos) << brokenLog.str();
    std::ifstream unchanged(broken);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(unchanged), {}), "{\"name\": ");
    EXPECT_EQ(RunDecreasePiecesTool((dir / "missing.json").string(), brokenLog), 1);
    std::filesystem::remove_all(dir);
}

namespace {

// A set of one solid block, Low with its grid replaced; the cells are listed by layer, then row,
// then column.
BlockSetData SolidCube(int side) {
    BlockSetData data = BlockSetData::FromJson(Valid(), "two.json");
    data.blocks.resize(1);
    data.blocks[0].gridSize = glm::ivec3(side);
    data.blocks[0].cells.clear();
    for (int y = 0; y < side; ++y) {
        for (int z = 0; z < side; ++z) {
            for (int x = 0; x < side; ++x) {
                data.blocks[0].cells.emplace_back(x, y, z);
            }
        }
    }
    return data;
}

// The whole content as bytes, or an empty string if the file cannot be opened.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

// The tool thins the data without building the block; it must leave exactly the pieces that the
// decreaser component leaves on the built block with the same draws.
TEST(BlockSetDecreasingTest, ThinsTheSamePiecesAsTheComponentOnTheBuiltBlock) {
    // The two sets cover blocks with nothing inside to remove and one with plenty: a cube of side
    // 6 has 4 x 4 x 4 = 64 inner pieces among 216.
    for (const BlockSetData& data : {BlockSetData::FromJson(Valid(), "two.json"), SolidCube(6)}) {
        engine::Engine engine;
        const Setting setting;
        engine::SceneObject& root = engine.Instantiate(BlockSet::MakeTemplate(data, setting));
        auto* controller = root.GetComponent<BreakableObjectController>();
        // One generator serves the blocks in turn, seeded with the same 7 the tool gets below. The
        // results agree only while both sides make the same draws in the same order.
        std::mt19937 random(7);
        std::ostringstream componentLog;
        for (std::size_t i = 0; i < data.blocks.size(); ++i) {
            BreakableObject& block = *controller->currentBreakableObjects[i];
            auto& decreaser = block.GetSceneObject().AddComponent<BreakableObjectPiecesDecreaser>();
            decreaser.cubeOuterMaterial = block.breakableObjectMaterials[0];
            decreaser.DecreasePieces(componentLog, random);
        }
        std::ostringstream toolLog;
        const BlockSetData thinned = DecreaseBlockSetPieces(data, toolLog, 7);
        EXPECT_EQ(toolLog.str(), componentLog.str());
        for (std::size_t i = 0; i < data.blocks.size(); ++i) {
            std::size_t stillInBlock = 0;
            const engine::Transform& t = controller->currentBreakableObjects[i]->GetTransform();
            for (std::size_t c = 0; c < t.GetChildCount(); ++c) {
                // A block's children may include objects that are not pieces, so those with the
                // piece component are counted.
                stillInBlock +=
                    t.GetChild(c).GetSceneObject().GetComponent<BreakableObjectPiece>() != nullptr ? 1 : 0;
            }
            EXPECT_EQ(thinned.blocks[i].cells.size(), stillInBlock) << data.name << " block " << i;
            std::size_t kept = 0;
            // c walks the children and k the thinned cells; k moves on only at a piece, so the nth
            // piece is paired with the nth cell.
            for (std::size_t c = 0, k = 0; c < t.GetChildCount(); ++c) {
                if (t.GetChild(c).GetSceneObject().GetComponent<BreakableObjectPiece>() == nullptr) {
                    continue;
                }
                // A piece's centre is its cell plus a half, in piece sizes, moved by half the grid
                // in x and z. In the cube of 6 with 0.5 pieces, cell 0 sits at 0.25 - 1.5 = -1.25
                // in x and at 0.25 in y. The grid size comes from the data before thinning, as
                // pieces keep their places.
                const glm::vec3 expected =
                    (glm::vec3(thinned.blocks[i].cells[k++]) + 0.5f) * data.pieceSize -
                    glm::vec3(data.blocks[i].gridSize.x, 0, data.blocks[i].gridSize.z) * data.pieceSize *
                        0.5f;
                kept += glm::all(glm::lessThan(glm::abs(t.GetChild(c).GetLocalPosition() - expected),
                                               glm::vec3(1e-4f)))
                            ? 1
                            : 0;
            }
            EXPECT_EQ(kept, stillInBlock) << "the same pieces, in the same order";
        }
        engine::DestroyImmediate(root);
    }
}

TEST(BlockSetDecreasingTest, WritesNothingTheGameWouldRefuse) {
    testing_support::TestDataDir dir;
    const struct {
        const char* what;
        json data;
        const char* expected;
    } cases[] = {
        {"infinite piece size",
         [] {
             json d = Valid();
             // 1e39 is a valid JSON number and fits a double, but it is beyond the range of a
             // float, where it turns infinite.
             d["pieceSize"] = 1e39;
             return d;
         }(),
         "field \"pieceSize\" must be a number from 0.001 to 100"},
        {"infinite threshold",
         [] {
             json d = Valid();
             d["blocks"][0]["thresholds"][2] = 1e39;
             return d;
         }(),
         "field \"blocks\"[0].\"thresholds\"[2] must be a number"},
        {"more pieces than the game plays, even thinned",
         [] {
             json d = Valid();
             // 216000 pieces, of which 58 x 58 x 58 = 195112 are inner. Thinning must still leave
             // more than the limit of 100000, so it is the result that is refused: hence the label
             // (thinned), and layers, the form in which thinned data is written.
             d["blocks"][0]["grid"] = {{"size", {60, 60, 60}}};
             return d;
         }(),
         "set.json (thinned): field \"blocks\"[0].\"layers\"["},
    };
    for (const auto& c : cases) {
        const auto file = dir.Path() / "set.json";
        const std::string original = c.data.dump(1);
        std::ofstream(file) << original;
        std::ostringstream log;
        EXPECT_EQ(RunDecreasePiecesTool(file.string(), log), 1) << c.what;
        EXPECT_NE(log.str().find(c.expected), std::string::npos) << c.what << ": " << log.str();
        EXPECT_EQ(FileText(file), original) << c.what << ": the file is left as it was";
        // A refused result must not leave a temporary file beside the original either.
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp")) << c.what;
    }
}

TEST(BlockSetDataTest, SetsOfMorePiecesThanTheGamePlaysAreRefusedBeforeTheyAreBuilt) {
    // Replaces the grid of Low and leaves High with its 3 pieces, which count towards the limit
    // too.
    const auto withGrid = [](json size, json holes = json::array()) {
        json d = Valid();
        d["blocks"][0]["grid"] = {{"size", std::move(size)}, {"holes", std::move(holes)}};
        return d;
    };
    // 100 x 100 x 10 is the limit itself; the second block adds its 3 pieces.
    json atLimit = withGrid({100, 100, 10}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // 100000 less 3 holes is 99997, and with High's 3 the set has exactly 100000, which is still
    // allowed.
    EXPECT_EQ(BlockSetData::FromJson(atLimit, "big.json").blocks[0].cells.size(), 99997u);
    // One hole fewer gives 100001; 47 x 47 x 47 is 103823 in a single block; 256 is the longest
    // side a grid may have, and its cube is far beyond the limit.
    const json cases[] = {withGrid({100, 100, 10}, {{0, 0, 0}, {1, 0, 0}}), withGrid({47, 47, 47}),
                          withGrid({256, 256, 256})};
    for (const json& data : cases) {
        try {
            (void)BlockSetData::FromJson(data, "big.json");
            ADD_FAILURE() << data["blocks"][0]["grid"].dump();
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            // The block's number is left out, because the first case goes over at the second block
            // and the others already at the first.
            EXPECT_EQ(message.rfind("big.json: field \"blocks\"[", 0), 0u) << message;
            EXPECT_NE(message.find("takes the set beyond 100000 pieces, the most a block set may hold"),
                      std::string::npos)
                << message;
        }
    }
    json layers = Valid();
    // High goes first and brings 3 pieces; the second block then gets 2 layers of 200 rows of 250,
    // which is 100000 alone and 100003 together.
    layers["blocks"][0] = Valid()["blocks"][1];
    layers["blocks"][1]["layers"] = json::array();
    for (int y = 0; y < 2; ++y) {
        layers["blocks"][1]["layers"].push_back(json::array());
        for (int z = 0; z < 200; ++z) {
            layers["blocks"][1]["layers"][y].push_back(std::string(250, '#'));
        }
    }
    EXPECT_THROW((void)BlockSetData::FromJson(layers, "big.json"), std::runtime_error) << "layers count too";
}
