/*
 * Checks that engine::ToChars writes floating-point numbers as the shortest text that reads back,
 * and that engine::FromChars reads text by the rules of std::from_chars. Two tables pin exact
 * texts, error codes and consumed lengths, and a buffer test covers the case of too little room.
 * Random floats then go out through one function and back through the other. Outside Emscripten
 * builds, both functions are also compared with the standard library over the same inputs. Values
 * are compared by bit pattern, since == would treat -0 and 0 as equal and a NaN as unequal to
 * itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>

#include "engine/util/NumberText.h"

namespace {

// Sixty-four characters are ample: the longest shortest-form double, such as
// -1.7976931348623157e+308, takes 24. ToChars writes no terminating zero, so the string is cut at
// the returned end pointer.
template <class T> std::string Text(T value) {
    char buffer[64];
    const auto [end, error] = engine::ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(error, std::errc());
    return std::string(buffer, end);
}

// The value's bytes are copied into an unsigned integer of the same size and printed in decimal,
// so 1.0f gives 1065353216. With memcpy there is no aliasing problem, and -0 and 0 give different
// texts.
template <class T> std::string Bits(T value) {
    using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    U bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return std::to_string(bits);
}

// The texts the native library writes, checked on every target: the browser build has no
// std::to_chars of its own to compare with.
TEST(NumberTextTest, WritesTheShortestTextThatReadsBack) {
    // The shorter of plain and exponent notation wins, and a tie goes to plain: 0.001 and 1e-03
    // both take five characters, so 0.001 is written, while 0.0001 takes six against five for
    // 1e-04. 123456789 is no float; the nearest one is 123456792.
    const std::pair<float, const char*> floats[] = {
        {100.0f, "100"},
        {0.1f, "0.1"},
        {-0.0f, "-0"},
        {0.0f, "0"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.001f, "0.001"},
        {0.0001f, "1e-04"},
        {1e-5f, "1e-05"},
        {123456789.0f, "123456792"},
        {16777216.0f, "16777216"},
        {1e38f, "1e+38"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {0.3f, "0.3"},
        {1.0f / 3.0f, "0.33333334"},
        {8388607.5f, "8388607.5"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-std::numeric_limits<float>::quiet_NaN(), "-nan"},
    };
    for (const auto& [value, expected] : floats) {
        EXPECT_EQ(Text(value), expected) << "float bits " << Bits(value);
    }
    // A double needs up to 17 digits. 9007199254740993 is 2^53 + 1, which a double can't hold, so
    // the literal itself is already 9007199254740992. Widening 0.1f keeps the float's rounding
    // error, which the longer text then shows.
    const std::pair<double, const char*> doubles[] = {
        {100.0, "100"},
        {0.1, "0.1"},
        {-0.0, "-0"},
        {1e40, "1e+40"},
        {1e15, "1e+15"},
        {1e21, "1e+21"},
        {1e23, "1e+23"},
        {123456789012345678.0, "123456789012345680"},
        {9007199254740993.0, "9007199254740992"},
        {1e-310, "1e-310"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {0.30000000000000004, "0.30000000000000004"},
        {2.0 / 3.0, "0.6666666666666666"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
    };
    for (const auto& [value, expected] : doubles) {
        EXPECT_EQ(Text(value), expected) << "double bits " << Bits(value);
    }
}

TEST(NumberTextTest, ShortBufferFailsWithoutWritingPastIt) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // 0.33333334 needs ten characters and gets four. The error must come with ptr at the end of
    // the range given, and the four x bytes behind it must stay as they were.
    const auto result = engine::ToChars(buffer, buffer + 4, 0.33333334f);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + 4);
    EXPECT_EQ(std::string(buffer + 4, buffer + 8), "xxxx");
    // An exact fit succeeds: 100 fills all three characters, and no room is needed for a
    // terminator.
    EXPECT_EQ(engine::ToChars(buffer, buffer + 3, 100.0f).ec, std::errc());
}

TEST(NumberTextTest, ReadsAsTheNativeLibraryDoes) {
    struct Case {
        const char* text;
        std::errc error;
        int consumed;
        float value; // when read
    };
    // Every failing case expects this value back, because a failed read must leave its target
    // unchanged.
    const float keep = 7.0f;
    // An out-of-range number still counts as consumed in full, while invalid text consumes
    // nothing. An exponent without digits is left unread, so 1e+ reads as 1 with one character
    // taken. 1e-46 is less than half the smallest float, about 1.4e-45, and so is out of range,
    // but 1e-40 still fits as a subnormal.
    const Case cases[] = {
        {"1e-40", std::errc(), 5, 1e-40f},
        {"1e-46", std::errc::result_out_of_range, 5, keep},
        {"1e40", std::errc::result_out_of_range, 4, keep},
        {"-1e40", std::errc::result_out_of_range, 5, keep},
        {"0.1e-2x", std::errc(), 6, 0.001f},
        {"00012", std::errc(), 5, 12.0f},
        {"1.", std::errc(), 2, 1.0f},
        {".5", std::errc(), 2, 0.5f},
        {"1e", std::errc(), 1, 1.0f},
        {"1e+", std::errc(), 1, 1.0f},
        {"1E5", std::errc(), 3, 1e5f},
        {"0x10", std::errc(), 1, 0.0f},
        {"-0", std::errc(), 2, -0.0f},
        {"0e999", std::errc(), 5, 0.0f},
        {"3.4028235e+38", std::errc(), 13, std::numeric_limits<float>::max()},
        {"inf", std::errc(), 3, std::numeric_limits<float>::infinity()},
        {"-INFINITY", std::errc(), 9, -std::numeric_limits<float>::infinity()},
        {"infx", std::errc(), 3, std::numeric_limits<float>::infinity()},
        {"+1", std::errc::invalid_argument, 0, keep},
        {" 1", std::errc::invalid_argument, 0, keep},
        {".", std::errc::invalid_argument, 0, keep},
        {"", std::errc::invalid_argument, 0, keep},
        {"-", std::errc::invalid_argument, 0, keep},
        {"e5", std::errc::invalid_argument, 0, keep},
    };
    for (const Case& c : cases) {
        float value = keep;
        const auto result = engine::FromChars(c.text, c.text + std::strlen(c.text), value);
        EXPECT_EQ(result.ec, c.error) << c.text;
        EXPECT_EQ(result.ptr - c.text, c.consumed) << c.text;
        EXPECT_EQ(Bits(value), Bits(c.value)) << c.text;
    }
    double d = 7.0;
    const char* tiny = "2.5e-324";
    // 2.5e-324 lies just above half the smallest double, about 4.94e-324, so it rounds up to that
    // value instead of failing.
    EXPECT_EQ(engine::FromChars(tiny, tiny + 8, d).ec, std::errc());
    EXPECT_EQ(d, std::numeric_limits<double>::denorm_min());
    const char* tooSmall = "1e-400";
    EXPECT_EQ(engine::FromChars(tooSmall, tooSmall + 6, d).ec, std::errc::result_out_of_range);
    // The value from the previous read is still there, so the failed read did not touch it.
    EXPECT_EQ(d, std::numeric_limits<double>::denorm_min());
    const char* nan = "-nan(123)x";
    // The bracketed part belongs to the NaN, so nine characters are taken and the x is left.
    EXPECT_EQ(engine::FromChars(nan, nan + 10, d).ptr, nan + 9);
    EXPECT_TRUE(std::isnan(d) && std::signbit(d));
}

// Every text read back gives the value written, over floats of every exponent.
TEST(NumberTextTest, EveryWrittenFloatReadsBack) {
    std::mt19937 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        // The mask clears the sign bit and the lowest exponent bit. The exponent field can then
        // never be 255, the value that marks infinities and NaNs.
        const std::uint32_t bits = random() & 0x7f7fffffu; // finite
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        const std::string text = Text(value);
        float back = 0.0f;
        const auto result = engine::FromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(result.ec, std::errc()) << text;
        ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
        ASSERT_EQ(Bits(back), Bits(value)) << text;
    }
}

#if !defined(__EMSCRIPTEN__)
// The native library's to_chars and from_chars are the reference: the same text for random bit
// patterns of every exponent, for decimal fractions as designers write them and for the values
// next to powers of two and ten, where the shortest text is hardest to find.
template <class T> std::string Native(T value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// The two readers are compared with each other and not with the value, because the text of a NaN
// need not carry its payload bits. A failed ASSERT only leaves this helper, so the calling loop
// goes on to its next value.
template <class T> void ExpectNativeText(T value) {
    const std::string ours = Text(value);
    ASSERT_EQ(ours, Native(value)) << "bits " << Bits(value);
    T back = 0;
    T native = 0;
    const auto a = engine::FromChars(ours.data(), ours.data() + ours.size(), back);
    const auto b = std::from_chars(ours.data(), ours.data() + ours.size(), native);
    ASSERT_EQ(a.ec, b.ec) << ours;
    ASSERT_EQ(a.ptr, b.ptr) << ours;
    ASSERT_EQ(Bits(back), Bits(native)) << ours;
}

TEST(NumberTextTest, WritesAsNativeToChars) {
    std::mt19937_64 random(7);
    // Nothing is masked here, so negative numbers, infinities and NaNs come up too.
    for (int i = 0; i < 60000; ++i) {
        const auto bits32 = static_cast<std::uint32_t>(random());
        float f = 0.0f;
        std::memcpy(&f, &bits32, sizeof f);
        ExpectNativeText(f);
        const std::uint64_t bits64 = random();
        double d = 0.0;
        std::memcpy(&d, &bits64, sizeof d);
        ExpectNativeText(d);
    }
    // Dividing in the type under test gives the number nearest to the decimal fraction: n = 99992
    // becomes 99.992f and 999.92.
    for (int n = -100000; n <= 100000; n += 13) {
        ExpectNativeText(static_cast<float>(n) / 1000.0f);
        ExpectNativeText(static_cast<double>(n) / 100.0);
    }
    // The exponents run from the smallest subnormal, 2^-1074, to the top power, 2^1023. Below a
    // normal power of two the neighbouring value is usually half as far away as the one above, so
    // the range of texts that read back is lopsided.
    for (int e = -1074; e < 1024; ++e) {
        const double p = std::ldexp(1.0, e);
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p)}) {
            ExpectNativeText(v);
            ExpectNativeText(static_cast<float>(v));
            ExpectNativeText(std::nextafter(static_cast<float>(v), 0.0f));
        }
    }
    for (int e = -45; e <= 308; ++e) {
        const double p = std::pow(10.0, e);
        ExpectNativeText(p);
        ExpectNativeText(std::nextafter(p, 0.0));
        ExpectNativeText(static_cast<float>(p));
    }
}

TEST(NumberTextTest, ReadsAsNativeFromChars) {
    std::mt19937 random(11);
    // Without an a or an f, no random text can spell nan or inf; those words are covered by the
    // case table above.
    const std::string alphabet = "0123456789.eE+-xni";
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 12);
        for (int k = 0; k < length; ++k) {
            text += alphabet[random() % alphabet.size()];
        }
        // Both targets start with the same number, so the bit comparison also holds when both
        // reads fail and leave them alone.
        float ours = 3.0f;
        float native = 3.0f;
        const auto a = engine::FromChars(text.data(), text.data() + text.size(), ours);
        const auto b = std::from_chars(text.data(), text.data() + text.size(), native);
        ASSERT_EQ(a.ec, b.ec) << text;
        ASSERT_EQ(a.ptr, b.ptr) << text;
        ASSERT_EQ(Bits(ours), Bits(native)) << text;
    }
}
#endif

} // namespace
