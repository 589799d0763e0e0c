#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "game/data/Setting.h"

using game::Setting;
using nlohmann::json;

TEST(SettingTest, CreationValuesAreTheTuningTable) {
    const Setting s;
    EXPECT_TRUE(s.costPerUpgradeMass.empty());
    EXPECT_TRUE(s.costAddBall.empty());
    EXPECT_TRUE(s.costUpgradeIncome.empty());
    EXPECT_FLOAT_EQ(s.triggerDamageTaken, 95.0f);
    EXPECT_FLOAT_EQ(s.minRadius + s.radiusMultiplier * 1.0f, 0.58f) << "a ball of mass 1";
    EXPECT_FLOAT_EQ(s.shakeTime, 1.0f);
    EXPECT_FLOAT_EQ(s.maxForce, 0.25f);
    EXPECT_FLOAT_EQ(s.maxSpeed, 20.0f);
    EXPECT_EQ(s.addedMassForEarnNewSkin, 5);
}

TEST(SettingTest, MissingFieldsKeepTheirCreationValues) {
    const Setting s =
        Setting::FromJson(json::parse(R"({"maxSpeed": 12.5, "costAddBall": [1, 2]})"), "setting.json");
    EXPECT_FLOAT_EQ(s.maxSpeed, 12.5f);
    EXPECT_EQ(s.costAddBall, (std::vector<std::int32_t>{1, 2}));
    EXPECT_FLOAT_EQ(s.triggerDamageTaken, 95.0f);
    EXPECT_EQ(s.addedMassForEarnNewSkin, 5);
}

TEST(SettingTest, WrongTypeNamesTheFileAndField) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({"minRadius": "0.2"})", "minRadius"},
        {R"({"addedMassForEarnNewSkin": 2.5})", "addedMassForEarnNewSkin"},
        {R"({"addedMassForEarnNewSkin": 3000000000})", "addedMassForEarnNewSkin"},
        {R"({"costPerUpgradeMass": [1, "x"]})", "costPerUpgradeMass"},
        {R"({"costUpgradeIncome": 4})", "costUpgradeIncome"},
        {R"({"pushFreedPieces": 1})", "pushFreedPieces"},
        {R"({"dropUnsupportedPieces": "yes"})", "dropUnsupportedPieces"},
        {R"({"freedPiecePush": -1})", "freedPiecePush"},
        {R"({"freedPiecePushMax": 1e9})", "freedPiecePushMax"},
        {R"({"freedPiecePushDown": "down"})", "freedPiecePushDown"},
    };
    for (const auto& c : cases) {
        try {
            (void)Setting::FromJson(json::parse(c.text), "assets/setting.json");
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("assets/setting.json: field \"" + std::string(c.field) + "\"", 0), 0u)
                << message;
        }
    }
}

TEST(SettingTest, TheCollapseAdditionsAreOnUntilSwitchedOff) {
    const Setting made;
    EXPECT_TRUE(made.pushFreedPieces);
    EXPECT_TRUE(made.dropUnsupportedPieces);
    const Setting off = Setting::FromJson(
        json::parse(R"({"pushFreedPieces": false, "dropUnsupportedPieces": false, "freedPiecePush": 2,
                        "freedPiecePushPerMass": 0.5, "freedPiecePushPerSpeed": 0.1, "freedPiecePushMax": 9,
                        "freedPiecePushDown": 1})"),
        "setting.json");
    EXPECT_FALSE(off.pushFreedPieces);
    EXPECT_FALSE(off.dropUnsupportedPieces);
    EXPECT_FLOAT_EQ(off.freedPiecePush, 2.0f);
    EXPECT_FLOAT_EQ(off.freedPiecePushPerMass, 0.5f);
    EXPECT_FLOAT_EQ(off.freedPiecePushPerSpeed, 0.1f);
    EXPECT_FLOAT_EQ(off.freedPiecePushMax, 9.0f);
    EXPECT_FLOAT_EQ(off.freedPiecePushDown, 1.0f);
}

TEST(SettingTest, LoadsTheShippedAssetAndFallsBackWithoutOne) {
    engine::Resources shipped(engine::Resources::DefaultAssetsDir());
    const Setting s = Setting::Load(shipped);
    EXPECT_FLOAT_EQ(s.triggerDamageTaken, 95.0f);
    EXPECT_FALSE(s.costPerUpgradeMass.empty());
    EXPECT_TRUE(s.pushFreedPieces) << "the shipped game pushes freed pieces away";
    EXPECT_TRUE(s.dropUnsupportedPieces);

    engine::Resources empty(std::filesystem::temp_directory_path() / "rubbledrop-no-assets-here");
    const Setting fallback = Setting::Load(empty);
    EXPECT_FLOAT_EQ(fallback.maxSpeed, 20.0f);
    EXPECT_TRUE(fallback.costAddBall.empty());
}
