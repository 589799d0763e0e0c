/*
 * Tests the functions that turn single values and whole records into stored text and back. Floats
 * go out through FormatFloat, pass through the JSON parser and return through ReadFloat, and must
 * keep their exact bits on the way. The other readers are given good and bad JSON values, and
 * every refusal must arrive as a RecordError, the type that callers catch.
 */
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/save/RecordText.h"

namespace {

using game::FormatFloat;
using game::ReadFloat;
using game::ReadInt32;
using game::RecordError;

// Through memcpy: the browser build's C++ library has no std::bit_cast.
std::uint32_t BitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The reverse of BitsOf. Bits are compared because == treats 0.0 and -0.0 as equal.
float FloatFromBits(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(RecordTextTest, FloatsAreWrittenInTheirShortestForm) {
    // JSON has no form for NaN or infinity, so both are written as 0, while negative zero keeps
    // its sign.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.1f, "1.1"},
        {1.0f, "1"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.1f, "0.1"},
        {2.5f, "2.5"},
        {-3.75f, "-3.75"},
        {100.0f, "100"},
        {1e-7f, "1e-07"},
        {3.4028235e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {std::numeric_limits<float>::infinity(), "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloat(c.value), c.text) << c.text;
    }
}

// The stored text goes through a JSON reader that holds numbers as doubles; every float must come
// back bit for bit, including those where a plain double-to-float cast rounds twice.
TEST(RecordTextTest, FloatsReadBackBitForBit) {
    std::vector<float> values = {
        1.1f,          0.1f,        7.038531e-26f, -7.038531e-26f, 1e-45f, 1.17549435e-38f,
        3.4028235e38f, 16777217.0f, 0.3f,          123456.789f};
    std::mt19937 random(12345);
    for (int i = 0; i < 200000; ++i) {
        // Random bit patterns reach every exponent, including the tiny subnormal values that an
        // even spread over the number range would hardly ever hit.
        const float f = FloatFromBits(static_cast<std::uint32_t>(random()));
        // NaN and infinity are written as "0" and so cannot come back.
        if (std::isfinite(f)) {
            values.push_back(f);
        }
    }
    for (const float value : values) {
        const auto parsed = nlohmann::json::parse("[" + FormatFloat(value) + "]");
        const float back = ReadFloat(parsed[0], "x");
        ASSERT_EQ(BitsOf(back), BitsOf(value)) << FormatFloat(value);
    }
}

TEST(RecordTextTest, WholeNumbersAcceptAnyNumberFormOfAWholeValue) {
    EXPECT_EQ(ReadInt32(nlohmann::json::parse("2"), "k"), 2);
    EXPECT_EQ(ReadInt32(nlohmann::json::parse("2.0"), "k"), 2);
    EXPECT_EQ(ReadInt32(nlohmann::json::parse("2e0"), "k"), 2);
    EXPECT_EQ(ReadInt32(nlohmann::json::parse("-2147483648"), "k"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ReadInt32(nlohmann::json::parse("2147483647"), "k"), std::numeric_limits<std::int32_t>::max());
    // The second and third texts lie one step outside the int32 range; 1e300 is a whole number but
    // far too large.
    for (const char* bad : {"2.5", "2147483648", "-2147483649", "1e300", "true", "\"3\"", "null", "[]"}) {
        EXPECT_THROW((void)ReadInt32(nlohmann::json::parse(bad), "k"), RecordError) << bad;
    }
}

TEST(RecordTextTest, FloatReaderRejectsWhatIsNotAFloat) {
    EXPECT_EQ(ReadFloat(nlohmann::json::parse("3"), "k"), 3.0f);
    // 1e39 fits the parser's double but not a float, so the reader has to check the range itself.
    for (const char* bad : {"1e39", "-1e39", "true", "\"1\"", "null", "{}"}) {
        EXPECT_THROW((void)ReadFloat(nlohmann::json::parse(bad), "k"), RecordError) << bad;
    }
}

TEST(RecordTextTest, ErrorsNameTheField) {
    try {
        (void)game::ReadBool(nlohmann::json(1), "Music");
        // Reached only if ReadBool accepts the number 1 as a bool.
        FAIL() << "no error";
    } catch (const RecordError& e) {
        EXPECT_NE(std::string(e.what()).find("\"Music\""), std::string::npos) << e.what();
    }
}

TEST(RecordTextTest, OnlyJsonObjectsAreRecords) {
    // 1e400 is too large even for a double, so the parser itself fails there; that too must
    // surface as a RecordError.
    for (const char* bad :
         {"", "not json", "{\"a\":1", "{\"a\":1e400}", "[]", "42", "\"text\"", "null", "true"}) {
        EXPECT_THROW((void)game::ParseRecordObject(bad), RecordError) << bad;
    }
    EXPECT_TRUE(game::ParseRecordObject("{}").is_object());
}

} // namespace
