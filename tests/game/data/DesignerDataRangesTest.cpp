// Every number of every designer file has a range: a value too large for a float, an integer that
// would wrap, a negative size or time is refused with the file, the field and the range named.
// The cases patch the shipped files, so each starts from data the game really reads.

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsSettings.h"
#include "game/data/Setting.h"
#include "game/economy/skins/SkinCatalogue.h"
#include "game/entities/ball/BallCatalogue.h"
#include "game/entities/blocks/BlockSetData.h"
#include "game/flow/Level.h"
#include "game/scenes/GameSceneBuilder.h"

namespace {

using nlohmann::json;
using Reader = std::function<void(const json&, const std::string&)>;

// Parses the shipped file afresh on each call and returns it by value, so a change made for one
// case never reaches the next. If the file cannot be opened, the parse throws and the test fails.
json Asset(const std::string& file) {
    std::ifstream in(std::string(test::SourceDir()) + "/assets/" + file);
    return json::parse(in);
}

// Each reader wraps a FromJson of a different type in the one signature the case table can point
// to. The parsed object is dropped, because only whether the call throws, and with what message,
// matters to the table tests.
const Reader SETTING = [](const json& j, const std::string& f) { (void)game::Setting::FromJson(j, f); };
const Reader WORLD = [](const json& j, const std::string& f) {
    (void)engine::PhysicsSettings::FromJson(j, f);
};
const Reader LAYERS = [](const json& j, const std::string& f) {
    (void)engine::LayerCollisionMatrix::FromJson(j, f);
};
const Reader BLOCK_SET = [](const json& j, const std::string& f) {
    (void)game::BlockSetData::FromJson(j, f);
};
const Reader BALLS = [](const json& j, const std::string& f) { (void)game::BallCatalogue::FromJson(j, f); };
const Reader SKINS = [](const json& j, const std::string& f) { (void)game::SkinCatalogue::FromJson(j, f); };
const Reader LEVEL = [](const json& j, const std::string& f) { (void)game::Level::FromJson(j, f); };
const Reader TABLE = [](const json& j, const std::string& f) { (void)game::LevelTable::FromJson(j, f); };

// One fault to plant: `value` is written at the JSON pointer `pointer` in `file`, then `reader`
// must refuse it. The pointer and the message spell the same place differently:
// /blocks/0/position/1 is reported as "blocks"[0]."position"[1]. `reader` is the address of one of
// the constants above, so those have to be defined before the table.
struct Case {
    const char* file;
    const Reader* reader;
    const char* pointer;
    json value;
    const char* expected; // the field and the range, as the message writes them
};

// Fits a double, so the JSON holds it as a finite number, but it is above the largest float, about
// 3.4e38. A reader that narrowed it before checking the range would no longer see the written
// value.
const json TOO_LARGE_FOR_FLOAT = 1e39;
// The wrapped value is 10^10 less twice 2^32. The LL suffix marks the literal as 64 bits wide, so
// the JSON value holds the whole number.
const json WRAPS_INT32 = 10000000000LL; // 10^10 became 1410065408
// Wraps to a value that is itself allowed: 8 lies within 1 to 256 for a grid size. The case
// therefore passes only if the range is checked on the wide number, before any narrowing to 32
// bits.
const json WRAPS_TO_8 = 4294967304LL;   // 2^32 + 8 became 8

// `expected` is looked for as a part of the message, so an entry that stops at "from 0" or "from 0
// to" leaves the upper limit unpinned. The large whole numbers written out in the entries follow
// the same idea as WRAPS_TO_8: 4294967302 is 2^32 + 6 and would turn into layer 6, 4294967298 into
// level index 2 and 4294967297 into key 1, each of them within its range.
const Case CASES[] = {
    {"setting.json", &SETTING, "/minRadius", TOO_LARGE_FOR_FLOAT,
     "field \"minRadius\" must be a number from 0 to 100"},
    {"setting.json", &SETTING, "/maxSpeed", 1e308, "field \"maxSpeed\" must be a number from 0 to 1000"},
    {"setting.json", &SETTING, "/shakeTime", -1, "field \"shakeTime\" must be a number from 0 to 60"},
    {"setting.json", &SETTING, "/radiusMultiplier", -0.43,
     "field \"radiusMultiplier\" must be a number from 0"},
    {"setting.json", &SETTING, "/triggerDamageTaken", 101,
     "field \"triggerDamageTaken\" must be a number from 0 to 100"},
    {"setting.json", &SETTING, "/maxForce", TOO_LARGE_FOR_FLOAT,
     "field \"maxForce\" must be a number from 0 to 100"},
    {"setting.json", &SETTING, "/addedMassForEarnNewSkin", WRAPS_INT32,
     "field \"addedMassForEarnNewSkin\" must be a whole number from 0 to 1000000"},
    {"setting.json", &SETTING, "/costAddBall/3", -200,
     "field \"costAddBall\"[3] must be a whole number from 0 to"},
    {"physics/world.json", &WORLD, "/gravity/1", TOO_LARGE_FOR_FLOAT,
     "field \"gravity\"[1] must be a number from -1000 to 1000"},
    {"physics/world.json", &WORLD, "/solverIterations", WRAPS_INT32,
     "field \"solverIterations\" must be a whole number from 1 to 1000"},
    {"physics/world.json", &WORLD, "/fixedDeltaTime", 2,
     "field \"fixedDeltaTime\" must be a number from 0.0001 to 1"},
    {"physics/world.json", &WORLD, "/restTime", -0.25, "field \"restTime\" must be a number from 0 to 3600"},
    {"physics/world.json", &WORLD, "/restitution", 1.5, "field \"restitution\" must be a number from 0 to 1"},
    {"physics/world.json", &WORLD, "/wakeSpeed", TOO_LARGE_FOR_FLOAT,
     "field \"wakeSpeed\" must be a number from 0"},
    {"physics/layers.json", &LAYERS, "/ignore/0/1", 4294967302LL,
     "field \"ignore\"[0] is layer 4294967302, outside 0..31"},
    {"blocksets/cube.json", &BLOCK_SET, "/pieceSize", TOO_LARGE_FOR_FLOAT,
     "field \"pieceSize\" must be a number from 0.001 to 100"},
    {"blocksets/cube.json", &BLOCK_SET, "/blocks/0/position/1", TOO_LARGE_FOR_FLOAT,
     "field \"blocks\"[0].\"position\"[1] must be a number from -10000 to 10000"},
    {"blocksets/cube.json", &BLOCK_SET, "/blocks/0/thresholds/2", TOO_LARGE_FOR_FLOAT,
     "field \"blocks\"[0].\"thresholds\"[2] must be a number from 0 to 1000000"},
    {"blocksets/cube.json", &BLOCK_SET, "/blocks/0/breakRateMultiplier/1", -1,
     "field \"blocks\"[0].\"breakRateMultiplier\"[1] must be a number from 0 to 1000000"},
    {"blocksets/cube.json", &BLOCK_SET, "/blocks/0/grid/size/0", WRAPS_TO_8,
     "field \"blocks\"[0].\"grid\".\"size\"[0] must be a whole number from 1 to 256 (is 4294967304)"},
    {"blocksets/cube.json", &BLOCK_SET, "/blocks/0/grid/holes", json::array({json::array({0, -1, 0})}),
     "field \"blocks\"[0].\"grid\".\"holes\"[0][1] must be a whole number from 0 to 255"},
    {"balls/balls.json", &BALLS, "/balls/0/radius", -0.25,
     "field \"balls\"[0].\"radius\" must be a number from 0.01 to 10"},
    {"balls/balls.json", &BALLS, "/balls/0/height", TOO_LARGE_FOR_FLOAT,
     "field \"balls\"[0].\"height\" must be a number from 0 to 1000"},
    {"balls/balls.json", &BALLS, "/balls/0/id", WRAPS_TO_8,
     "field \"balls\"[0].\"id\" must be a whole number from 0 to"},
    {"balls/balls.json", &BALLS, "/balls/0/debris/count", WRAPS_INT32,
     "field \"balls\"[0].\"debris\".\"count\" must be a whole number from 1 to 1000"},
    {"skins/skins.json", &SKINS, "/skins/0/scale", -1.6,
     "field \"skins\"[0].\"scale\" must be a number from 0.01 to 100"},
    {"skins/skins.json", &SKINS, "/skins/0/pieces/0/high", TOO_LARGE_FOR_FLOAT,
     "field \"skins\"[0].\"pieces\"[0].\"high\" must be a number from 0 to 100"},
    {"skins/skins.json", &SKINS, "/skins/0/skinPiecesCount", WRAPS_TO_8,
     "field \"skins\"[0].\"skinPiecesCount\" must be a whole number from 1 to 1000"},
    {"skins/skins.json", &SKINS, "/skins/0/ball", -1,
     "field \"skins\"[0].\"ball\" must be a whole number from 0 to"},
    {"levels/level05.json", &LEVEL, "/earnCoinMultiplier", WRAPS_INT32,
     "field \"earnCoinMultiplier\" must be a whole number from 1 to 1000000"},
    {"levels/table.json", &TABLE, "/restartLevelIndex", 4294967298LL,
     "field \"restartLevelIndex\" must be a whole number from 1 to 1000000"},
    {"levels/table.json", &TABLE, "/levelPathsByIndex/0/_key", 4294967297LL,
     "field \"levelPathsByIndex\"[0].\"_key\" must be a whole number from 1 to 1000000"},
};

// The counterpart of the patched cases: since the untouched files are read without an error, a
// refusal in the next test comes from the planted value and not from the file itself.
TEST(DesignerDataRangesTest, ShippedFilesAreWithinEveryRange) {
    for (const char* file :
         {"setting.json", "physics/world.json", "physics/layers.json", "blocksets/cube.json",
          "balls/balls.json", "skins/skins.json", "levels/level05.json", "levels/table.json"}) {
        // Borrows the reader from the case table instead of repeating the pairing here. The loop
        // keeps the last case that matches, which is as good as the first because the cases of one
        // file share one reader.
        const Case* any = nullptr;
        for (const Case& c : CASES) {
            any = std::string(c.file) == file ? &c : any;
        }
        // A file listed above without a case in the table ends the test here, before the null
        // pointer would be followed.
        ASSERT_NE(any, nullptr) << file;
        EXPECT_NO_THROW((*any->reader)(Asset(file), file)) << file;
    }
}

// Plants one fault at a time and checks the three parts of the complaint: the file at the start,
// then the field and its range. An exception that is not a runtime_error is not caught here and
// fails the test.
TEST(DesignerDataRangesTest, ANumberOutsideItsRangeNamesTheFileTheFieldAndTheRange) {
    for (const Case& c : CASES) {
        json data = Asset(c.file);
        // Writing through a JSON pointer creates what is absent, so a nested path that no longer
        // matches the file would quietly build a new branch. Accepting the parent alone allows for
        // a field the shipped file may leave out, as long as the object or array that would hold
        // it is there.
        ASSERT_TRUE(data.contains(json::json_pointer(c.pointer)) ||
                    data.contains(json::json_pointer(json::json_pointer(c.pointer).parent_pointer())))
            << c.file << c.pointer;
        data[json::json_pointer(c.pointer)] = c.value;
        // The reader is given this name only for its messages; the data is already parsed. The
        // check below expects it back unchanged, followed by a colon.
        const std::string name = std::string("assets/") + c.file;
        try {
            (*c.reader)(data, name);
            // Records the failure without leaving the loop, so one run lists every value that was
            // wrongly accepted.
            ADD_FAILURE() << c.file << c.pointer << " = " << c.value.dump() << " was accepted";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, which makes this a
            // test that the message begins with the name.
            EXPECT_EQ(message.rfind(name + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << c.pointer << ": " << message;
        }
    }
}

// The edges of the ranges are values, not faults.
TEST(DesignerDataRangesTest, TheEdgesOfARangeAreAccepted) {
    // Starts from the shipped values and moves four fields to a limit, each of which the case
    // table also shows refusing a number beyond it or of the wrong sign. The minimum radius of 0
    // has no check of its own below; it counts as accepted because the read does not throw.
    json setting = Asset("setting.json");
    setting["triggerDamageTaken"] = 100;
    setting["minRadius"] = 0;
    setting["maxSpeed"] = 1000;
    setting["addedMassForEarnNewSkin"] = 1000000;
    const game::Setting read = game::Setting::FromJson(setting, "setting.json");
    EXPECT_EQ(read.triggerDamageTaken, 100.0f);
    EXPECT_EQ(read.maxSpeed, 1000.0f);
    EXPECT_EQ(read.addedMassForEarnNewSkin, 1000000);
    // Same approach for the physics file. The gravity of -1000 sits on the lower limit and is
    // covered by the read not throwing, while the iteration count is also compared.
    json world = Asset("physics/world.json");
    world["solverIterations"] = 1000;
    world["gravity"] = {0, -1000, 0};
    EXPECT_EQ(engine::PhysicsSettings::FromJson(world, "world.json").solverIterations, 1000);
}

} // namespace
