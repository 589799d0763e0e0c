/*
 * Checks the reading of the five level tokens from the "attribution" section of the build
 * settings. As with the ad settings, one test parses the file in the assets directory and the rest
 * use JSON built in memory. A bad token must raise an error that names the file and the field's
 * full path.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "game/managers/AdjustSettings.h"

namespace {

using game::AdjustSettings;

// Only the middle token can be chosen, so the other four stay valid and an error has to be about
// Level30.
nlohmann::json Settings(const char* level30) {
    return {{"attribution",
             {{"Level10", "aaaaa1"},
              {"Level20", "bbbbb2"},
              {"Level30", level30},
              {"Level40", "ddddd4"},
              {"Level50", "eeeee5"}}}};
}

TEST(AdjustSettingsTest, TheShippedBuildSettingsHoldFiveValidTokens) {
    std::ifstream in(std::string(test::SourceDir()) + "/assets/" + AdjustSettings::FILE_NAME);
    ASSERT_TRUE(in) << "assets/build-settings.json is missing";
    const auto settings = AdjustSettings::FromBuildSettings(nlohmann::json::parse(in));
    EXPECT_EQ(settings.Level10.size(), 6u);
    EXPECT_NE(settings.Level10, settings.Level50);
}

TEST(AdjustSettingsTest, ReadsTheAttributionSection) {
    const auto settings = AdjustSettings::FromBuildSettings(Settings("ccccc3"));
    EXPECT_EQ(settings.Level10, "aaaaa1");
    EXPECT_EQ(settings.Level30, "ccccc3");
    EXPECT_EQ(settings.Level50, "eeeee5");
}

TEST(AdjustSettingsTest, ABadTokenFailsNamingTheFileAndTheField) {
    // Around the valid "ccccc3" these are upper case, five characters, seven characters, a sign in
    // the right length, and an empty text.
    for (const char* bad : {"CCCCC3", "ccccc", "ccccc33", "ccc-c3", ""}) {
        try {
            (void)AdjustSettings::FromBuildSettings(Settings(bad));
            FAIL() << bad;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("build-settings.json"), std::string::npos) << message;
            EXPECT_NE(message.find("attribution.Level30"), std::string::npos) << message;
        }
    }
    auto wrongType = Settings("ccccc3");
    // The number has six digits and would pass as a token if it were turned into text, so it must
    // be refused for its type.
    wrongType["attribution"]["Level30"] = 123456;
    EXPECT_THROW((void)AdjustSettings::FromBuildSettings(wrongType), std::runtime_error);
    // No section, no object at the top, a section of the wrong type, and a section with one valid
    // token but the other four missing: a partly filled section is no better than none.
    for (const char* bad : {"{}", "[]", R"({"attribution":[]})", R"({"attribution":{"Level10":"aaaaa1"}})"}) {
        EXPECT_THROW((void)AdjustSettings::FromBuildSettings(nlohmann::json::parse(bad)), std::runtime_error)
            << bad;
    }
}

} // namespace
