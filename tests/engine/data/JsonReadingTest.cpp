/*
 * Checks that JSON which cannot be read, or a number outside its allowed range, is refused with a
 * message naming the file and the field. The first tests feed short texts and values straight to
 * the reading functions and compare the exception's message. The last one works on the real asset
 * files: it copies each into a temporary folder with its first number spoiled, then loads the copy
 * through engine::Resources, so the path from file to message is covered as well.
 */
#include "engine/data/JsonReading.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "engine/Resources.h"
#include "game/TestDataDir.h"

namespace {

using engine::ParseJsonDocument;
using nlohmann::json;

// Gives the message of the refusal, or an empty string when the text parses. Only
// std::runtime_error is caught; the JSON library's own exceptions do not derive from it, so one
// that leaked through would escape and fail the test.
std::string ErrorOf(const std::string& text) {
    try {
        (void)ParseJsonDocument(text, "data.json");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(JsonReadingTest, TextThatIsNotReadableNamesTheFileAndTheField) {
    const struct {
        const char* text;
        // The start of the message, which may be cut short. In the case with "tru" the column is
        // 16 because the closing brace, the 16th character, is where the word true breaks off.
        const char* expected;
    } cases[] = {
        {R"({"minRadius": 1e400})",
         "data.json: field \"minRadius\" holds a number too large to read (1e400)"},
        {R"({"blocks": [{"name": "A"}, {"position": [0, -1e400, 0]}]})",
         "data.json: field \"blocks\"[1].\"position\"[1] holds a number too large to read (-1e400)"},
        {R"([[1, 2], [3, 1E+999]])", "data.json: field [1][1] holds a number too large"},
        {R"({"a": {"b": tru}})",
         "data.json: not valid JSON in field \"a\".\"b\": at line 1, column 16: syntax error"},
        {R"({"a": [1, 2,]})", "data.json: not valid JSON in field \"a\"[2]"},
        {"", "data.json: not valid JSON in field (root)"},
        {R"({"a": 1} x)", "data.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.text);
        // rfind with position 0 matches only at the very start, so this is a prefix test.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " gave: " << error;
        // The library's own message tag must not show through in the text.
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
}

TEST(JsonReadingTest, DeepNestingIsRefusedBeforeItCanExhaustTheStack) {
    const std::string deep(100000, '[');
    EXPECT_NE(ErrorOf(deep).find("is nested deeper than 256 levels"), std::string::npos) << ErrorOf(deep);
    // 200 levels, closed again, stay under the limit of 256 and must parse, so the limit does not
    // refuse moderate nesting.
    const std::string fine = std::string(200, '[') + std::string(200, ']');
    EXPECT_EQ(ErrorOf(fine), "");
}

TEST(JsonReadingTest, RangedNumbersRefuseWhatWouldOverflowOrWrap) {
    EXPECT_EQ(engine::ReadRangedFloat(json(0.25), "f.json", "\"x\"", 0.0, 1.0), 0.25f);
    // Both ends of a range are allowed: here the largest int, and in the next check the lowest
    // value, -5.
    EXPECT_EQ(engine::ReadRangedInt(json(2147483647), "f.json", "\"n\"", 0, 2147483647), 2147483647);
    EXPECT_EQ(engine::ReadRangedInt(json(-5), "f.json", "\"n\"", -5, 5), -5);
    // Several values would look valid after a careless conversion: 4294967304 is 2^32 + 8 and
    // would become 8 in 32 bits, and the low 32 bits of -9223372036854775807 are 1, both inside 0
    // to 100. 1e39 is beyond the largest float. 2.0 is refused as a whole number because it is
    // stored as a floating-point value.
    const struct {
        json value;
        bool whole;
        const char* expected;
    } cases[] = {
        {1e39, false, "f.json: field \"x\" must be a number from 0 to 1 (is 1e+39)"},
        {"0.5", false, "f.json: field \"x\" must be a number from 0 to 1"},
        {nullptr, false, "f.json: field \"x\" must be a number from 0 to 1"},
        {4294967304ULL, true, "f.json: field \"x\" must be a whole number from 0 to 100 (is 4294967304)"},
        {18446744073709551615ULL, true, "(is 18446744073709551615)"},
        {-9223372036854775807LL, true, "must be a whole number from 0 to 100"},
        {2.0, true, "must be a whole number from 0 to 100 (is 2.0)"},
        {101, true, "must be a whole number from 0 to 100 (is 101)"},
    };
    for (const auto& c : cases) {
        try {
            if (c.whole) {
                (void)engine::ReadRangedInt(c.value, "f.json", "\"x\"", 0, 100);
            } else {
                (void)engine::ReadRangedFloat(c.value, "f.json", "\"x\"", 0.0, 1.0);
            }
            ADD_FAILURE() << c.value.dump() << " was accepted";
        } catch (const std::runtime_error& e) {
            // A search anywhere in the message, since some expected texts leave out its beginning.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// Where the first number value of a JSON text begins and ends (npos when it has none): a digit or
// minus sign after ':', '[' or ',' and blanks, outside strings.
std::pair<std::size_t, std::size_t> FirstNumber(const std::string& text) {
    bool inString = false;
    char last = 0; // the last character outside strings and blanks
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
                // The closing quote replaces the earlier ':' or ',', so a digit right after a
                // string is not taken for a value.
                last = c;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if ((c == '-' || (c >= '0' && c <= '9')) && (last == ':' || last == '[' || last == ',')) {
            // Runs to the first character that cannot belong to a number. For {"a": -1.5} the
            // result is 6 and 10, the end being one past the last digit.
            std::size_t end = i + 1;
            while (end < text.size() &&
                   std::string_view("0123456789.eE+-").find(text[end]) != std::string_view::npos) {
                ++end;
            }
            return {i, end};
        } else if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
            // Blanks leave the last character as it was, so the ':' still counts in "a": 5.
            last = c;
        }
    }
    return {std::string::npos, std::string::npos};
}

// A number too large for the reader, put in place of the first number of each shipped designer
// file, is reported with that file's path and the field, whatever the file.
TEST(JsonReadingTest, EveryDesignerFileNamesItselfAndTheFieldOfAnUnreadableNumber) {
    testing_support::TestDataDir dir;
    const std::filesystem::path assets = std::filesystem::path(test::SourceDir()) / "assets";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string original = text.str();
        const auto [begin, end] = FirstNumber(original);
        if (begin == std::string::npos) {
            continue; // a file of texts only
        }
        // The path below the assets folder is kept, so the copy sits at the same relative place in
        // the temporary folder.
        const std::string relative = std::filesystem::relative(entry.path(), assets).string();
        std::filesystem::create_directories((dir.Path() / relative).parent_path());
        // Turns {"r": 5} into {"r": 1e400}. The unnamed stream is closed at the end of this
        // statement, so the file is complete before it is loaded.
        std::ofstream(dir.Path() / relative) << original.substr(0, begin) << "1e400" << original.substr(end);
        engine::Resources resources(dir.Path());
        try {
            (void)resources.LoadJson(relative);
            ADD_FAILURE() << relative << " was read";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind((dir.Path() / relative).string() + ": field ", 0), 0u) << message;
            EXPECT_NE(message.find("holds a number too large to read (1e400)"), std::string::npos) << message;
        }
        ++files;
    }
    // Without a minimum count the test would pass even if the loop found no files. Files without a
    // number are not counted.
    EXPECT_GT(files, 30); // the block sets, levels, tuning, physics, balls and skins
}

} // namespace
