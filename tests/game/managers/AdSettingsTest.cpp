/*
 * Checks the reading of the ad key and the three ad unit ids from the "ads" section of the build
 * settings. One test parses the settings file in the assets directory, so a bad edit there fails
 * the tests too; the others build their JSON in memory. Malformed input must throw an error that
 * names both the settings file and the field at fault.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "game/managers/AdSettings.h"

namespace {

using game::AdSettings;

// A valid key: it has the 86 characters that are required, all from the allowed set. The cases
// below lengthen it or rebuild it one character short.
const std::string KEY(86, 'k');

// Builds a complete section from four values, so a case can spoil one argument and leave the other
// three valid.
nlohmann::json Ads(const std::string& appKey, const std::string& banner, const std::string& interstitial,
                   const std::string& rewarded) {
    return {{"ads",
             {{"appKey", appKey},
              {"bannerUnitId", banner},
              {"interstitialUnitId", interstitial},
              {"rewardedUnitId", rewarded}}}};
}

TEST(AdSettingsTest, TheShippedBuildSettingsHoldAValidKeyAndUnits) {
    std::ifstream in(std::string(test::SourceDir()) + "/assets/" + AdSettings::FILE_NAME);
    // Stops here when the file can't be opened, because parsing an unreadable stream would end in
    // a less clear JSON error.
    ASSERT_TRUE(in) << "assets/build-settings.json is missing";
    const auto settings = AdSettings::FromBuildSettings(nlohmann::json::parse(in));
    EXPECT_EQ(settings.appKey.size(), AdSettings::APP_KEY_LENGTH);
    EXPECT_NE(settings.bannerUnitId, settings.rewardedUnitId);
    EXPECT_NE(settings.interstitialUnitId, settings.rewardedUnitId);
}

TEST(AdSettingsTest, ReadsTheAdsSection) {
    // 40 letters, the two signs and 44 digits make 86 characters again, and together they cover
    // upper case, minus, underscore and digits, which the plain key leaves out.
    const std::string key = std::string(40, 'A') + "-_" + std::string(44, '9');
    const auto settings =
        AdSettings::FromBuildSettings(Ads(key, "0123456789abcdef", "fedcba9876543210", "00000000000000ff"));
    EXPECT_EQ(settings.appKey, key);
    EXPECT_EQ(settings.bannerUnitId, "0123456789abcdef");
    EXPECT_EQ(settings.interstitialUnitId, "fedcba9876543210");
    EXPECT_EQ(settings.rewardedUnitId, "00000000000000ff");
}

TEST(AdSettingsTest, AMalformedValueFailsNamingTheFileAndTheField) {
    const std::string unit = "0123456789abcdef";
    struct Case {
        nlohmann::json settings;
        const char* field;
    };
    // Each case breaks one rule. The key with "!" is 85 + 1 = 86 characters long, so its length is
    // right and only the sign can be refused. The last four have a missing unit, a number for a
    // key, no "ads" section and a section that is a text; for the final two the message must name
    // the section itself.
    const Case cases[] = {
        {Ads(std::string(85, 'k'), unit, unit, unit), "ads.appKey"},          // one short
        {Ads(KEY + "k", unit, unit, unit), "ads.appKey"},                     // one long
        {Ads(std::string(85, 'k') + "!", unit, unit, unit), "ads.appKey"},    // a sign not allowed
        {Ads(KEY, "0123456789ABCDEF", unit, unit), "ads.bannerUnitId"},       // upper case
        {Ads(KEY, unit, "0123456789abcdeg", unit), "ads.interstitialUnitId"}, // not hexadecimal
        {Ads(KEY, unit, unit, "0123456789abcde"), "ads.rewardedUnitId"},      // 15 digits
        {{{"ads", {{"appKey", KEY}, {"bannerUnitId", unit}, {"interstitialUnitId", unit}}}},
         "ads.rewardedUnitId"},
        {{{"ads",
           {{"appKey", 12}, {"bannerUnitId", unit}, {"interstitialUnitId", unit}, {"rewardedUnitId", unit}}}},
         "ads.appKey"},
        {{{"attribution", nlohmann::json::object()}}, "\"ads\""},
        {{{"ads", "keys"}}, "\"ads\""},
    };
    for (const auto& c : cases) {
        try {
            (void)AdSettings::FromBuildSettings(c.settings);
            FAIL() << c.settings.dump();
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("build-settings.json"), std::string::npos) << message;
            // A bare runtime_error isn't enough: the path in the message tells whoever edits the
            // settings which value to correct.
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
}

} // namespace
