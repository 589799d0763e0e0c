/*
 * Checks the preview made from a block set, which shows one mesh per block and takes no part in
 * play. TwoBlocks supplies a small set; MakeDecoyTemplate turns it into a template, and the
 * instance is searched for its paint components and mesh filters. The later tests go through
 * RegisterAll, which reads an index of the sets from the assets folder, along with gloss and
 * metallic values for the six materials, and throws on bad ones.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/TestDataDir.h"
#include "game/entities/blocks/BlockSet.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/blocks/DecoyMaterialChanger.h"

using namespace game;

namespace {

// An L of three pieces beside a single piece: 14 outer faces and 6.
BlockSetData TwoBlocks() {
    return BlockSetData::FromJson(nlohmann::json::parse(R"({
        "name": "Pair", "pieceSize": 0.5, "themeMaterials": ["#101010", "#202020"],
        "blocks": [
            {"name": "Ell", "materials": ["#a00000", "#00a000", "#0000a0", "#a0a000", "#00a0a0", "#a000a0"],
             "thresholds": [1, 2, 3, 4, 5], "layers": [["##", "#."]]},
            {"name": "One", "position": [2, 0, 0],
             "materials": ["#b00000", "#00b000", "#0000b0", "#b0b000", "#00b0b0", "#b000b0"],
             "thresholds": [1, 2, 3, 4, 5], "layers": [["#"]]}
        ]})"),
                                  "pair.json");
}

} // namespace

TEST(BlockSetDecoyTest, PreviewIsInertAndPaintedPerBlock) {
    engine::Engine engine;
    const BlockSetData data = TwoBlocks();
    engine::SceneObject& root = engine.Instantiate(BlockSet::MakeDecoyTemplate(data));
    EXPECT_EQ(root.GetComponent<BreakableObjectController>(), nullptr);
    EXPECT_TRUE(root.GetComponentsInChildren<BreakableObject>(true).empty());
    EXPECT_TRUE(root.GetComponentsInChildren<engine::Collider>(true).empty()) << "taps and balls pass by";
    EXPECT_TRUE(root.GetComponentsInChildren<engine::Rigidbody>(true).empty());

    const auto changers = root.GetComponentsInChildren<DecoyMaterialChanger>(true);
    ASSERT_EQ(changers.size(), 2u);
    for (std::size_t i = 0; i < changers.size(); ++i) {
        ASSERT_EQ(changers[i]->decoyBreakableObjectMaterials.size(), BlockSetData::MATERIAL_TYPES);
        ASSERT_EQ(changers[i]->pieceMeshRenderers.size(), 1u) << "one mesh per block";
        // Compared with the data of the same block, so materials handed to the wrong block would
        // show: the two blocks use different colours at index 4.
        EXPECT_EQ(changers[i]->decoyBreakableObjectMaterials[4]->GetColor(), data.blocks[i].materials[4]);
        changers[i]->SetDecoyMaterial(4);
        EXPECT_EQ(changers[i]->pieceMeshRenderers[0]->GetMaterial()->GetColor(), data.blocks[i].materials[4]);
    }
    EXPECT_FLOAT_EQ(changers[1]->GetTransform().GetPosition().x, 2.0f)
        << "blocks stand where the set puts them";
}

TEST(BlockSetDecoyTest, MeshIsTheBlocksOuterSurface) {
    engine::Engine engine;
    const BlockSetData data = TwoBlocks();
    engine::SceneObject& root = engine.Instantiate(BlockSet::MakeDecoyTemplate(data));
    const auto filters = root.GetComponentsInChildren<engine::MeshFilter>(true);
    ASSERT_EQ(filters.size(), 2u);
    // The three pieces of the Ell have 18 faces; its two joints hide two each, leaving 14. The
    // lone piece shows all 6.
    const std::size_t faces[] = {14, 6};
    for (std::size_t b = 0; b < 2; ++b) {
        const engine::Mesh& mesh = *filters[b]->GetMesh();
        // Each face has its own four corners and two triangles, so the Ell needs 56 vertices and
        // 84 indices.
        ASSERT_EQ(mesh.GetVertices().size(), faces[b] * 4) << "only faces between a piece and air";
        ASSERT_EQ(mesh.GetIndices().size(), faces[b] * 6);
        EXPECT_TRUE(mesh.IsClosed());
        // The same space as the block's pieces: 2 x 1 x 2 cells of 0.5 centred in x and z.
        const glm::vec3 extent = b == 0 ? glm::vec3(1.0f, 0.5f, 1.0f) : glm::vec3(0.5f);
        EXPECT_EQ(mesh.GetBounds().Size(), extent);
        // The block's origin is the middle of its floor: the Ell runs from -0.5 to 0.5 in x and z,
        // and upwards from 0.
        EXPECT_EQ(mesh.GetBounds().min, glm::vec3(-extent.x / 2, 0.0f, -extent.z / 2));
        // Every triangle winds counter-clockwise seen from outside, and no face is there twice.
        std::set<std::tuple<float, float, float>> centres;
        const auto& v = mesh.GetVertices();
        const auto& idx = mesh.GetIndices();
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const glm::vec3 a = v[idx[t]].position;
            // The cross product of two edges points out of the side seen counter-clockwise; a
            // positive dot product with the stored normal means the two agree.
            const glm::vec3 n = glm::cross(v[idx[t + 1]].position - a, v[idx[t + 2]].position - a);
            EXPECT_GT(glm::dot(n, v[idx[t]].normal), 0.0f) << "triangle " << t / 3;
        }
        for (std::size_t q = 0; q < v.size(); q += 4) {
            // A face's four vertices are consecutive, so the first and third are opposite corners
            // and their midpoint is the centre. The insert below gives false for a centre already
            // seen.
            const glm::vec3 c = (v[q].position + v[q + 2].position) * 0.5f;
            EXPECT_TRUE(centres.insert({c.x, c.y, c.z}).second) << "face " << q / 4;
        }
    }
}

TEST(BlockSetDecoyTest, ShippedSetsRegisterTheirPreviewWithShine) {
    engine::Engine engine;
    const Setting setting;
    BlockSet::RegisterAll(engine.GetResources(), setting);
    const engine::ObjectTemplate* decoy =
        engine.GetResources().FindTemplate(BlockSet::DecoyTemplatePath("Tower"));
    ASSERT_NE(decoy, nullptr);
    engine::SceneObject& root = engine.Instantiate(*decoy);
    const auto changers = root.GetComponentsInChildren<DecoyMaterialChanger>(true);
    ASSERT_FALSE(changers.empty());
    const auto& materials = changers.front()->decoyBreakableObjectMaterials;
    // Stone is matte, gold glossy and metallic.
    const char* gloss = engine::Material::GLOSSINESS;
    const char* metallic = engine::Material::METALLIC;
    // Index 0 is the stone and index 4 the gold.
    EXPECT_LT(materials[0]->GetFloat(gloss), materials[4]->GetFloat(gloss));
    EXPECT_EQ(materials[0]->GetFloat(metallic), 0.0f);
    EXPECT_EQ(materials[4]->GetFloat(metallic), 1.0f);
}

TEST(BlockSetDecoyTest, BadShineInTheIndexNamesTheField) {
    const struct {
        const char* field;
        nlohmann::json value;
        const char* expected;
    } cases[] = {
        {"materialGloss", nlohmann::json::array({0.1, 0.2}), "field \"materialGloss\" must be an array of 6"},
        {"materialGloss", 0.5, "field \"materialGloss\" must be an array of 6"},
        {"materialMetallic", nlohmann::json::array({0, 0, 1, 1, 1.5, 1}),
         "field \"materialMetallic\"[4] must be a number from 0 to 1"},
        {"materialMetallic", nlohmann::json::array({0, 0, 1, "1", 1, 1}),
         "field \"materialMetallic\"[3] must be"},
    };
    // RegisterAll reads the index from the engine's assets folder, so each case gets its own
    // folder and engine.
    for (const auto& c : cases) {
        testing_support::TestDataDir assets;
        std::filesystem::create_directories(assets.Path() / "blocksets");
        // The list of sets is empty, which leaves the field under test as the one thing that can
        // be refused.
        nlohmann::json index = {{"blockSets", nlohmann::json::array()}};
        index[c.field] = c.value;
        // The stream is a temporary, closed at the end of this statement, so the index is fully
        // written before RegisterAll reads it.
        std::ofstream(assets.Path() / "blocksets" / "blocksets.json") << index.dump();
        engine::EngineOptions options;
        options.assetsDir = assets.Path();
        engine::Engine engine(options);
        const Setting setting;
        try {
            BlockSet::RegisterAll(engine.GetResources(), setting);
            // Bad values must throw; coming back normally is the failure, and the catch below
            // checks that the text names file and field.
            ADD_FAILURE() << c.field << " = " << c.value.dump() << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("blocksets.json: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}
