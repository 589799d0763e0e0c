/*
 * Checks the tuning values in three states: as a Setting is created, as it is read from the
 * shipped file, and as it is refused when the data is wrong. The refusal tests start from the
 * complete shipped JSON and spoil a single field, so the error can only be about that field. Most
 * tests call Setting::FromJson on JSON already in memory; the last one goes through Setting::Load
 * and engine::Resources, with a temporary folder standing in for the assets folder. Refusals are
 * expected as runtime_error with a message that begins with the file.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "game/data/Setting.h"

using game::Setting;
using nlohmann::json;

// Pins what a Setting holds before any file is read. The three price lists start empty, so prices
// can come only from the data.
TEST(SettingTest, CreationValuesAreTheTuningTable) {
    const Setting s;
    EXPECT_TRUE(s.costPerUpgradeMass.empty());
    EXPECT_TRUE(s.costAddBall.empty());
    EXPECT_TRUE(s.costUpgradeIncome.empty());
    EXPECT_FLOAT_EQ(s.triggerDamageTaken, 95.0f);
    // Only the sum is pinned: the radius at mass 1 is the minimum plus one multiplier, 0.58
    // together. The two terms could shift against each other without failing this line.
    EXPECT_FLOAT_EQ(s.minRadius + s.radiusMultiplier * 1.0f, 0.58f) << "a ball of mass 1";
    EXPECT_FLOAT_EQ(s.shakeTime, 1.0f);
    EXPECT_FLOAT_EQ(s.maxForce, 0.25f);
    EXPECT_FLOAT_EQ(s.maxSpeed, 20.0f);
    EXPECT_EQ(s.addedMassForEarnNewSkin, 5);
}

// Every field is required: a tuning missing one would play with numbers nobody chose.
TEST(SettingTest, AMissingFieldStopsTheStartNamingIt) {
    // Takes the field names from the shipped file itself, so a field added there is covered
    // without touching this test. It also means that a field in the file which FromJson does not
    // require fails here.
    engine::Resources shipped(engine::Resources::DefaultAssetsDir());
    const json full = shipped.LoadJson(Setting::FILE_NAME);
    for (const auto& [field, value] : full.items()) {
        SCOPED_TRACE(field);
        json partial = full;
        partial.erase(field);
        try {
            (void)Setting::FromJson(partial, "assets/setting.json");
            ADD_FAILURE() << "read without " << field;
        } catch (const std::runtime_error& e) {
            // Compares the whole message, so the removed field must be the one reported and
            // nothing may be added to the text.
            EXPECT_EQ(std::string(e.what()), "assets/setting.json: field \"" + field + "\" is missing");
        }
    }
    // The unspoiled data must still be read, which shows that the refusals above came from the
    // removed field. The price list has to arrive with the same values in the same order.
    const Setting s = Setting::FromJson(full, "assets/setting.json");
    EXPECT_EQ(s.costAddBall, full["costAddBall"].get<std::vector<std::int32_t>>());
}

// Each entry is an object with one broken field and the name the error must give. Besides wrong
// types it holds numbers of the right type that are out of bounds: 3000000000 is above the 32-bit
// maximum of 2147483647. The lists for impactGradePieces are refused for having three entries, for
// 30 before 8, for starting at 1 instead of 0, and for a negative entry.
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
        {R"({"freedPiecePushUp": "down"})", "freedPiecePushUp"},
        {R"({"frameBlockSet": "on"})", "frameBlockSet"},
        {R"({"frameSetWidth": 1.5})", "frameSetWidth"},
        {R"({"framePitchMax": 95})", "framePitchMax"},
        {R"({"frameFieldOfView": 0})", "frameFieldOfView"},
        {R"({"scaleBallWithMass": 0})", "scaleBallWithMass"},
        {R"({"ballScaleMax": 0.5})", "ballScaleMax"},
        {R"({"unsupportedPiecePushShare": -1})", "unsupportedPiecePushShare"},
        {R"({"gradeImpactByFreedPieces": "yes"})", "gradeImpactByFreedPieces"},
        {R"({"impactGradePieces": [0, 8, 30]})", "impactGradePieces"},
        {R"({"impactGradePieces": [0, 30, 8, 100]})", "impactGradePieces"},
        {R"({"impactGradePieces": [1, 8, 30, 100]})", "impactGradePieces"},
        {R"({"impactGradePieces": [0, -8, 30, 100]})", "impactGradePieces"},
        {R"({"debrisRattle": 1})", "debrisRattle"},
        {R"({"debrisLandingSpeed": 0})", "debrisLandingSpeed"},
        {R"({"debrisRattlePerSecond": 500})", "debrisRattlePerSecond"},
        {R"({"buttonClick": null})", "buttonClick"},
        {R"({"coinCountUp": "on"})", "coinCountUp"},
        {R"({"coinCountUpTime": -0.5})", "coinCountUpTime"},
        {R"({"levelEndStings": 0})", "levelEndStings"},
        {R"({"multiplierStopSound": []})", "multiplierStopSound"},
        {R"({"music": "loud"})", "music"},
        {R"({"musicVolume": 1.5})", "musicVolume"},
        {R"({"heavyHaptics": 2})", "heavyHaptics"},
        {R"({"impactParticles": "on"})", "impactParticles"},
        {R"({"impactShake": 1})", "impactShake"},
        {R"({"impactFullPieces": 0})", "impactFullPieces"},
        {R"({"impactChips": 65})", "impactChips"},
        {R"({"impactDust": -1})", "impactDust"},
        {R"({"impactDust": 2.5})", "impactDust"},
        {R"({"impactShakeAngle": 45})", "impactShakeAngle"},
        {R"({"impactShakeTime": -0.1})", "impactShakeTime"},
        {R"({"hidePreviewsUnderHud": null})", "hidePreviewsUnderHud"},
        {R"({"showroomShowsSelectedBall": "yes"})", "showroomShowsSelectedBall"},
    };
    engine::Resources shipped(engine::Resources::DefaultAssetsDir());
    for (const auto& c : cases) {
        // Loaded again for each case, because the update below changes the object and broken
        // fields would otherwise pile up.
        json text = shipped.LoadJson(Setting::FILE_NAME);
        text.update(json::parse(c.text)); // the one field broken, every other as shipped
        try {
            (void)Setting::FromJson(text, "assets/setting.json");
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            // The message must begin with this text, while the reason after it is left open. The
            // closing quote is part of the comparison, so an error about freedPiecePushMax does
            // not pass for one about freedPiecePush.
            EXPECT_EQ(message.rfind("assets/setting.json: field \"" + std::string(c.field) + "\"", 0), 0u)
                << message;
        }
    }
}

// First checks the switches of a Setting made in code, then that the file can turn two of them off
// and change the push numbers.
TEST(SettingTest, TheCollapseAdditionsAreOnUntilSwitchedOff) {
    const Setting made;
    EXPECT_TRUE(made.pushFreedPieces);
    EXPECT_TRUE(made.dropUnsupportedPieces);
    EXPECT_TRUE(made.frameBlockSet);
    EXPECT_TRUE(made.scaleBallWithMass);
    for (const bool on :
         {made.gradeImpactByFreedPieces, made.debrisRattle, made.buttonClick, made.coinCountUp,
          made.levelEndStings, made.multiplierStopSound, made.music, made.heavyHaptics}) {
        EXPECT_TRUE(on);
    }
    EXPECT_TRUE(made.impactParticles);
    EXPECT_TRUE(made.impactShake);
    EXPECT_TRUE(made.hidePreviewsUnderHud);
    engine::Resources shipped(engine::Resources::DefaultAssetsDir());
    json text = shipped.LoadJson(Setting::FILE_NAME);
    // The five push numbers all differ, so a field filled from another one's key would show up
    // below. They are expected to be read even though pushFreedPieces is false: the switch does
    // not stop its numbers from being loaded.
    text.update(json::parse(R"({"pushFreedPieces": false, "dropUnsupportedPieces": false, "freedPiecePush": 2,
                                "freedPiecePushPerMass": 0.5, "freedPiecePushPerSpeed": 0.1, "freedPiecePushMax": 9,
                                "freedPiecePushUp": 1})"));
    const Setting off = Setting::FromJson(text, "setting.json");
    EXPECT_FALSE(off.pushFreedPieces);
    EXPECT_FALSE(off.dropUnsupportedPieces);
    EXPECT_FLOAT_EQ(off.freedPiecePush, 2.0f);
    EXPECT_FLOAT_EQ(off.freedPiecePushPerMass, 0.5f);
    EXPECT_FLOAT_EQ(off.freedPiecePushPerSpeed, 0.1f);
    EXPECT_FLOAT_EQ(off.freedPiecePushMax, 9.0f);
    EXPECT_FLOAT_EQ(off.freedPiecePushUp, 1.0f);
}

// Reads the real asset first, then points Resources at a folder where the settings file is absent,
// a FIFO or a link to a device.
TEST(SettingTest, LoadsTheShippedAssetAndRefusesAMissingOrIrregularFile) {
    engine::Resources shipped(engine::Resources::DefaultAssetsDir());
    const Setting s = Setting::Load(shipped);
    EXPECT_FLOAT_EQ(s.triggerDamageTaken, 95.0f);
    EXPECT_FALSE(s.costPerUpgradeMass.empty());
    EXPECT_TRUE(s.pushFreedPieces) << "the shipped game pushes freed pieces away";
    EXPECT_TRUE(s.dropUnsupportedPieces);
    EXPECT_TRUE(s.gradeImpactByFreedPieces && s.debrisRattle && s.buttonClick && s.coinCountUp &&
                s.levelEndStings && s.multiplierStopSound && s.music && s.heavyHaptics)
        << "the shipped game has every sound and haptic on";
    EXPECT_TRUE(s.impactParticles) << "the shipped game shows dust and chips at a contact";
    EXPECT_TRUE(s.impactShake);

    // The process id keeps test processes running at the same time out of each other's folder. The
    // folder is cleared before use in case an earlier process with the same id left one behind.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rubbledrop-setting-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / Setting::FILE_NAME;
    // Each entry prepares the path for one round. Opening a FIFO to read can wait for a writer
    // without end, and /dev/zero never reaches an end of file, so a loader that simply read them
    // would hang or keep growing instead of failing.
    const std::function<void()> makes[] = {
        [] {}, // missing
        [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
        [&] { std::filesystem::create_symlink("/dev/zero", file); },
    };
    for (const auto& make : makes) {
        // Removes the link itself and not the device it points to. In the first round there is
        // nothing to remove, which is not an error.
        std::filesystem::remove(file);
        make();
        engine::Resources resources(folder);
        try {
            (void)Setting::Load(resources);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            // The full path has to open the message, and the next check keeps the message to a
            // single line.
            EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
    // The checks in the loop record failures without leaving the test, so a failed round still
    // gets its folder removed.
    std::filesystem::remove_all(folder);
}
