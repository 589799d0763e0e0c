/*
 * Checks how the layer matrix and the physics settings are built from JSON. Inline JSON strings go
 * through nlohmann's parser into the two FromJson functions, along with a name that stands for the
 * file. Good data is checked by querying the result, bad data by the exception it raises. One test
 * loads the game's own layers.json through Resources instead, so it depends on the default assets
 * folder and pins down the rules that file must keep.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsSettings.h"

using namespace engine;
using nlohmann::json;

TEST(LayerCollisionMatrixTest, ReadsIgnoredPairsByNameOrNumber) {
    // A name's place in "layers" is its number, so "a" is 1 and "b" is 2. The pair [0, 31] has no
    // names behind it and still counts.
    const json data = json::parse(R"({"layers": ["Default", "a", "b"], "ignore": [["a", "b"], [0, 31]]})");
    const LayerCollisionMatrix m = LayerCollisionMatrix::FromJson(data, "layers.json");
    EXPECT_FALSE(m.Collides(1, 2));
    EXPECT_FALSE(m.Collides(2, 1)) << "symmetric";
    EXPECT_FALSE(m.Collides(31, 0));
    EXPECT_TRUE(m.Collides(1, 1));
    EXPECT_EQ(m.LayerFromName("b"), 2);
    EXPECT_EQ(m.LayerFromName("zzz"), -1);
}

TEST(LayerCollisionMatrixTest, BrokenDataNamesTheFileAndField) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"ignore": [["nope", 1]]})", "field \"ignore\"[0] names an unknown layer \"nope\""},
        {R"({"ignore": [[1]]})", "field \"ignore\"[0] must be a pair"},
        {R"({"ignore": [[1, 32]]})", "outside 0..31"},
        {R"({"ignore": 3})", "field \"ignore\" must be an array"},
        {R"({"layers": [1]})", "field \"layers\"[0] must be a string"},
        {R"([1, 2])", "must hold a JSON object"},
    };
    for (const auto& c : cases) {
        try {
            (void)LayerCollisionMatrix::FromJson(json::parse(c.text), "layers.json");
            // ADD_FAILURE records the miss without leaving the loop, so the remaining cases still
            // run.
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            // rfind with position 0 can match only at the very start, so the result is 0 only when
            // the message begins with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("layers.json", 0), 0u) << e.what();
        }
    }
}

TEST(LayerCollisionMatrixTest, GameMatrixKeepsTheGatheringSphereToHeldPieces) {
    Resources resources(Resources::DefaultAssetsDir());
    const LayerCollisionMatrix m =
        LayerCollisionMatrix::FromJson(resources.LoadJson("physics/layers.json"), "layers.json");
    for (int layer = 0; layer < 9; ++layer) {
        // Comparing the two bools checks both directions: layer 2 must meet layer 6 and must not
        // meet the other eight.
        EXPECT_EQ(m.Collides(2, layer), layer == 6) << layer;
    }
    EXPECT_TRUE(m.Collides(7, 6)) << "freed pieces land on held ones";
    EXPECT_TRUE(m.Collides(7, 7)) << "and pile on each other";
    EXPECT_TRUE(m.Collides(7, 0)) << "and on the floor";
    EXPECT_FALSE(m.Collides(7, 8));
    EXPECT_TRUE(m.Collides(3, 8)) << "a ball's volume reaches a block";
}

TEST(PhysicsSettingsTest, ReadsFieldsOverDefaultsAndRefusesWrongTypes) {
    const PhysicsSettings s =
        PhysicsSettings::FromJson(json::parse(R"({"restTime": 0.5, "gravity": [0, -5, 0]})"), "w");
    EXPECT_FLOAT_EQ(s.restTime, 0.5f);
    EXPECT_FLOAT_EQ(s.gravity.y, -5.0f);
    // Compared with a default-constructed object rather than a number, so changing the default
    // does not break the test.
    EXPECT_EQ(s.solverIterations, PhysicsSettings{}.solverIterations);
    EXPECT_THROW((void)PhysicsSettings::FromJson(json::parse(R"({"restTime": "x"})"), "w"),
                 std::runtime_error);
    EXPECT_THROW((void)PhysicsSettings::FromJson(json::parse(R"({"solverIterations": 0})"), "w"),
                 std::runtime_error);
    EXPECT_THROW((void)PhysicsSettings::FromJson(json::parse(R"({"gravity": [0, 1]})"), "w"),
                 std::runtime_error);
    EXPECT_TRUE(s.clusters) << "clusters are on unless the file turns them off";
    const PhysicsSettings off = PhysicsSettings::FromJson(
        json::parse(R"({"clusters": false, "clusterSpeedTolerance": 0.1, "clusterBreakSpeed": 2})"), "w");
    EXPECT_FALSE(off.clusters);
    EXPECT_FLOAT_EQ(off.clusterSpeedTolerance, 0.1f);
    EXPECT_FLOAT_EQ(off.clusterBreakSpeed, 2.0f);
    EXPECT_THROW((void)PhysicsSettings::FromJson(json::parse(R"({"clusters": "no"})"), "w"),
                 std::runtime_error);
    EXPECT_THROW((void)PhysicsSettings::FromJson(json::parse(R"({"clusterBreakSpeed": -1})"), "w"),
                 std::runtime_error);
}
