/*
 * Checks how Level::FromJson turns parsed JSON into a Level, and what it throws when a record is
 * wrong. Every test but the last starts from one valid record, and the table tests change a single
 * field of it per case, so a failure points at that field. The file name passed beside the data
 * serves for messages: an error text has to begin with it and then name the field.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/flow/Level.h"

using game::Level;
using nlohmann::json;
using MaterialType = utils::EnumHolder::BreakableObjectMaterialType;

namespace {

// Parses the record anew on each call, so a test can change or erase fields in its own copy
// without touching the next case.
json Valid() {
    return json::parse(
        R"({"breakableObjects": "BlockSets/Tower", "decoyBreakableObjects": "BlockSets/TowerDecoy",
                           "materialType": "Bronze", "earnCoinMultiplier": 7})");
}

} // namespace

TEST(LevelTest, ReadsEveryField) {
    const Level level = Level::FromJson(Valid(), "level01.json");
    EXPECT_EQ(level.breakableObjects, "BlockSets/Tower");
    EXPECT_EQ(level.decoyBreakableObjects, "BlockSets/TowerDecoy");
    EXPECT_EQ(level.materialType, MaterialType::Bronze);
    EXPECT_EQ(level.earnCoinMultiplier, 7);
}

// The material may be given as a name or as a number counted from 0: 0 is Stone, 3 is Bronze and 5
// is Platinum, so reordering the enum would change what numeric records mean.
TEST(LevelTest, MaterialByNameOrNumber) {
    const struct {
        json value;
        MaterialType expected;
    } cases[] = {
        {"Stone", MaterialType::Stone}, {"Marble", MaterialType::Marble},
        {"Iron", MaterialType::Iron},   {"Bronze", MaterialType::Bronze},
        {"Gold", MaterialType::Gold},   {"Platinum", MaterialType::Platinum},
        {0, MaterialType::Stone},       {5, MaterialType::Platinum},
        {3, MaterialType::Bronze},
    };
    for (const auto& c : cases) {
        json data = Valid();
        data["materialType"] = c.value;
        EXPECT_EQ(Level::FromJson(data, "level01.json").materialType, c.expected) << c.value.dump();
    }
}

TEST(LevelTest, BadRecordsNameTheFileAndField) {
    // The bad values sit close to the limits. Materials 6 and -1 lie just outside 0 to 5, and
    // "stone" shows that names are matched by case. A multiplier of 0 is refused, so the smallest
    // allowed is above it, and 4294967296 is 2 to the power 32, which would turn into 0 if it were
    // cut down to 32 bits.
    const struct {
        const char* field;
        json value; // null: the field is left out
        const char* expected;
    } cases[] = {
        {"breakableObjects", nullptr, "field \"breakableObjects\" is missing"},
        {"breakableObjects", "", "field \"breakableObjects\" must be a non-empty template path"},
        {"breakableObjects", 4, "field \"breakableObjects\" must be a non-empty template path"},
        {"decoyBreakableObjects", nullptr, "field \"decoyBreakableObjects\" is missing"},
        {"decoyBreakableObjects", json::array({"BlockSets/Tower"}),
         "field \"decoyBreakableObjects\" must be"},
        {"materialType", nullptr, "field \"materialType\" is missing"},
        {"materialType", "stone", "field \"materialType\" must be one of Stone"},
        {"materialType", "Wood", "field \"materialType\" must be one of Stone"},
        {"materialType", 6, "field \"materialType\" must be one of Stone"},
        {"materialType", -1, "field \"materialType\" must be one of Stone"},
        {"materialType", 1.5, "field \"materialType\" must be one of Stone"},
        {"earnCoinMultiplier", nullptr, "field \"earnCoinMultiplier\" is missing"},
        {"earnCoinMultiplier", "5", "field \"earnCoinMultiplier\" must be a whole number"},
        {"earnCoinMultiplier", 2.5, "field \"earnCoinMultiplier\" must be a whole number"},
        {"earnCoinMultiplier", 0, "field \"earnCoinMultiplier\" must be a whole number"},
        {"earnCoinMultiplier", 4294967296LL, "field \"earnCoinMultiplier\" must be a whole number"},
    };
    for (const auto& c : cases) {
        json data = Valid();
        // Null is taken as the mark for erasing, so this table can't be used to try a field that
        // is present with a null value.
        if (c.value.is_null()) {
            data.erase(c.field);
        } else {
            data[c.field] = c.value;
        }
        try {
            (void)Level::FromJson(data, "levels/level07.json");
            // ADD_FAILURE lets the loop go on, so one run reports every bad value that was
            // accepted; FAIL would return at the first.
            ADD_FAILURE() << c.field << " = " << c.value.dump() << " was read";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            EXPECT_EQ(message.rfind("levels/level07.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

TEST(LevelTest, NotAnObjectIsRefused) {
    // An empty array, a text and null are valid JSON but have no fields to look up, so they must
    // end in the same exception type as a bad field.
    for (const json& data : {json::array(), json("level"), json(nullptr)}) {
        EXPECT_THROW((void)Level::FromJson(data, "level01.json"), std::runtime_error) << data.dump();
    }
}
