/*
 * Checks how remote config values are read from a JSON object, and how the getters answer when the
 * file, the key or the kind of value is not as expected. A caller passes its own default with each
 * request, so the service can give a usable answer in all these cases. Problems are written to a
 * stream given at creation, which lets the tests compare the exact text. A missing file is normal
 * and silent, while a broken file or a value of the wrong kind is reported.
 */
#include "engine/services/RemoteConfigService.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "game/TestDataDir.h"

namespace {

using engine::RemoteConfigService;

TEST(RemoteConfigServiceTest, MissingFileAnswersDefaultsWithoutReport) {
    testing_support::TestDataDir dir;
    std::ostringstream errors;
    // No file has been written, so the defaults asked for below come back and the report stays
    // empty.
    const auto service = RemoteConfigService::FromFile(RemoteConfigService::PathIn(dir.Path()), errors);
    EXPECT_FALSE(service.Has("prices"));
    EXPECT_EQ(service.GetString("prices", "fallback"), "fallback");
    EXPECT_TRUE(service.GetBool("end_game_popup", true));
    EXPECT_EQ(service.GetInt("extra_ball_level_count", 3), 3);
    EXPECT_EQ(errors.str(), "");
}

TEST(RemoteConfigServiceTest, ReadsTheFileOfTheDataDirectory) {
    testing_support::TestDataDir dir;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // service reads it.
    std::ofstream(RemoteConfigService::PathIn(dir.Path()))
        << R"({"interstitial": "{\"timers\":\"30\"}", "end_game_popup": true, "extra_ball_level_count": 5})";
    std::ostringstream errors;
    const auto service = RemoteConfigService::FromFile(RemoteConfigService::PathIn(dir.Path()), errors);
    // The value is a JSON text stored inside a JSON string. It comes back with its escapes
    // removed, ready to be parsed by the caller.
    EXPECT_EQ(service.GetString("interstitial", ""), R"({"timers":"30"})");
    // The defaults here and below differ from the file's values, so a silent fallback would be
    // noticed.
    EXPECT_TRUE(service.GetBool("end_game_popup", false));
    EXPECT_EQ(service.GetInt("extra_ball_level_count", 3), 5);
    EXPECT_EQ(errors.str(), "");
}

TEST(RemoteConfigServiceTest, BrokenFileIsReportedOnceAndGivesDefaults) {
    // Cut-off JSON, an array, a bare string and an empty text are all treated alike, since only an
    // object can hold named values.
    for (const char* text : {"{not json", "[1, 2]", "\"text\"", ""}) {
        SCOPED_TRACE(text);
        std::ostringstream errors;
        const auto service = RemoteConfigService::FromText(text, "remote-config.json", errors);
        EXPECT_EQ(service.GetInt("extra_ball_level_count", 3), 3);
        EXPECT_EQ(errors.str(),
                  "remote config remote-config.json: not a JSON object; using the built-in values\n");
    }
}

TEST(RemoteConfigServiceTest, ValuesOfTheWrongKindFallBackWithOneLineEach) {
    std::ostringstream errors;
    // The same text holds values that must be refused and others that are converted. The kind
    // wanted is known only when a getter is called, so the reports come then, in the order of the
    // calls, and the stream has to outlive the service.
    const auto service = RemoteConfigService::FromText(
        R"({"s": 4, "b": "yes", "i": 2.5, "big": 3000000000, "huge": 18446744073709551615, "neg": -7,
            "bs": "true", "is": "12", "obj": {"timers": "1"}})",
        "f", errors);
    EXPECT_EQ(service.GetString("s", "d"), "d");
    EXPECT_FALSE(service.GetBool("b", false));
    EXPECT_EQ(service.GetInt("i", 3), 3);
    // 3000000000 is above 2147483647, the largest 32-bit int, and the next value is the largest
    // unsigned 64-bit number. The range has to be checked before narrowing, or both would wrap to
    // a wrong number.
    EXPECT_EQ(service.GetInt("big", 3), 3);
    EXPECT_EQ(service.GetInt("huge", 3), 3);
    EXPECT_EQ(errors.str(), "remote config f: \"s\" is not a text; using its default\n"
                            "remote config f: \"b\" is not true or false; using its default\n"
                            "remote config f: \"i\" is not a whole number; using its default\n"
                            "remote config f: \"big\" is not a whole number; using its default\n"
                            "remote config f: \"huge\" is not a whole number; using its default\n");
    // Forms a hand-written file may use are taken as they are meant.
    EXPECT_EQ(service.GetInt("neg", 3), -7);
    // The words true and false and whole numbers are also accepted in quotes, while the "yes"
    // above is not.
    EXPECT_TRUE(service.GetBool("bs", false));
    EXPECT_EQ(service.GetInt("is", 3), 12);
    // An object asked for as text is written out as compact JSON, so it reads the same as one
    // stored as an escaped string.
    EXPECT_EQ(service.GetString("obj", ""), R"({"timers":"1"})");
}

} // namespace
