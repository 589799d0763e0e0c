/*
 * Formats floats and doubles as short text that reads back to the same number, and parses such
 * text, on top of snprintf, strtof and strtod. Write settles the sign and the special values, gets
 * digits and exponent from Shortest, picks fixed or scientific by computed length and hands the
 * finished string to Put. Read walks the grammar by hand to find where the number ends, then
 * passes just that stretch to the C library. The public overloads only choose the type, and no
 * state is kept between calls.
 */
#include "engine/util/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace engine {

namespace {

// The C library's printf and strtod are exact and correctly rounded on both targets (glibc and
// musl); what differs between the C++ libraries is only whether to_chars exists. So the shortest
// digits are searched with them: the nearest p-digit decimal, or its neighbour on the far side of
// the value where the rounding interval is lopsided (at powers of two), for p = 1, 2, ...

template <class T> T Parse(const char* text);
template <> float Parse<float>(const char* text) {
    return std::strtof(text, nullptr);
}
template <> double Parse<double>(const char* text) {
    return std::strtod(text, nullptr);
}

// 9 for float and 17 for double, so mantissas and the powers of ten used with them stay within 64
// bits.
template <class T> constexpr int MAX_DIGITS = std::numeric_limits<T>::max_digits10;

// 0.0125 is held as mantissa 125, digits 3, exponent -2.
struct Decimal {
    std::uint64_t mantissa = 0; // no trailing zeros
    int digits = 0;             // in mantissa
    int exponent = 0;           // of the first digit: value = m.antissa * 10^exponent
};

std::uint64_t Power10(int n) {
    std::uint64_t p = 1;
    while (n-- > 0) {
        p *= 10;
    }
    return p;
}

int CountDigits(std::uint64_t m) {
    int n = 1;
    while (m >= 10) {
        m /= 10;
        ++n;
    }
    return n;
}

// The shortest decimal that reads back as `value` (finite, positive).
template <class T> Decimal Shortest(T value) {
    char text[64];
    for (int p = 1; p <= MAX_DIGITS<T>; ++p) {
        // One digit before the point and p - 1 after it make p significant digits. Widening a
        // float to double is exact, so no rounding is added here.
        std::snprintf(text, sizeof text, "%.*e", p - 1, static_cast<double>(value));
        // max_digits10 digits always read back.
        if (Parse<T>(text) == value || p == MAX_DIGITS<T>) {
            Decimal d;
            const char* e = std::strchr(text, 'e');
            for (const char* c = text; c != e; ++c) {
                if (*c >= '0' && *c <= '9') {
                    d.mantissa = d.mantissa * 10 + static_cast<std::uint64_t>(*c - '0');
                }
            }
            d.exponent = std::atoi(e + 1);
            // The exponent belongs to the first digit, so dropping trailing zeros leaves it
            // unchanged.
            while (d.mantissa % 10 == 0 && d.mantissa != 0) {
                d.mantissa /= 10;
            }
            d.digits = CountDigits(d.mantissa);
            return d;
        }
        // The nearest p-digit decimal misses; the next one on the value's other side may not.
        std::uint64_t m = 0;
        const char* e = std::strchr(text, 'e');
        for (const char* c = text; c != e; ++c) {
            if (*c >= '0' && *c <= '9') {
                m = m * 10 + static_cast<std::uint64_t>(*c - '0');
            }
        }
        int q = std::atoi(e + 1) - (p - 1); // value of m's last digit
        // Example: 2^-44 is 5.6843418860808014869...e-14. At 16 digits the nearest decimal, ending
        // in 801, lies below and misses because the interval is only half as wide on that side;
        // the neighbour ending in 802 reads back.
        const bool nearestBelow = Parse<double>(text) < static_cast<double>(value);
        if (nearestBelow) {
            ++m;
            // Stepping up may add a digit: for p = 2, 99 becomes 100, which is kept as 10 with q
            // one higher.
            if (m == Power10(p)) {
                m /= 10;
                ++q;
            }
        } else {
            // Stepping down from the smallest p-digit number goes to a finer last digit: for p =
            // 2, 10 becomes 99 with q one lower, so 10 is followed by 9.9.
            if (m == Power10(p - 1)) {
                m = Power10(p) - 1;
                --q;
            } else {
                --m;
            }
        }
        char neighbour[64];
        std::snprintf(neighbour, sizeof neighbour, "%llue%d", static_cast<unsigned long long>(m), q);
        if (Parse<T>(neighbour) == value) {
            while (m % 10 == 0) {
                m /= 10;
                ++q;
            }
            Decimal d;
            d.mantissa = m;
            d.digits = CountDigits(m);
            // q belongs to the last digit, the stored exponent to the first: 125 with q = -2 is
            // 1.25, exponent 0.
            d.exponent = q + d.digits - 1;
            return d;
        }
    }
    return {};
}

// All or nothing: a text that does not fit leaves the buffer untouched. No terminating zero is
// written; the returned pointer marks the end.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <class T> std::to_chars_result Write(char* first, char* last, T value) {
    // signbit, unlike a comparison with zero, also sees the sign of -0 and of a NaN, so these come
    // out as "-0" and "-nan".
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        return Put(first, last, text + "nan");
    }
    const T magnitude = std::fabs(value);
    if (std::isinf(magnitude)) {
        return Put(first, last, text + "inf");
    }
    if (magnitude == 0) {
        return Put(first, last, text + "0");
    }
    const Decimal d = Shortest(magnitude);
    const std::string digits = std::to_string(d.mantissa);
    const int e = d.exponent;
    const std::string exponentDigits = std::to_string(std::abs(e));
    // Digits, a point if there is more than one digit, "e" with its sign, and at least two
    // exponent digits.
    const std::size_t scientificSize = static_cast<std::size_t>(d.digits) + (d.digits > 1 ? 1 : 0) + 2 +
                                       std::max<std::size_t>(2, exponentDigits.size());
    std::size_t fixedSize = 0;
    if (e >= d.digits - 1) {
        fixedSize = static_cast<std::size_t>(e) + 1;
    } else if (e >= 0) {
        fixedSize = static_cast<std::size_t>(d.digits) + 1;
    } else {
        fixedSize = static_cast<std::size_t>(1 - e + d.digits);
    }
    // 0.001 takes 5 characters either way ("0.001", "1e-03") and stays fixed; 0.0001 would take 6
    // against 5 and becomes "1e-04".
    if (fixedSize <= scientificSize) {
        if (e >= d.digits - 1) {
            // A whole number is written with its exact digits, not the shortest ones padded.
            char whole[400];
            // The float 123456792 has the shortest digits 12345679; padding would give 123456790,
            // while this prints 123456792.
            std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
            text += whole;
        } else if (e >= 0) {
            text += digits.substr(0, static_cast<std::size_t>(e) + 1) + "." +
                    digits.substr(static_cast<std::size_t>(e) + 1);
        } else {
            // For 0.00125, e is -3, so two zeros go between the point and 125.
            text += "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
        }
    } else {
        text += digits.substr(0, 1);
        if (d.digits > 1) {
            text += "." + digits.substr(1);
        }
        text += e < 0 ? "e-" : "e+";
        if (exponentDigits.size() < 2) {
            text += "0";
        }
        text += exponentDigits;
    }
    return Put(first, last, text);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The word must be given in lower case, since only the input is folded. A range shorter than the
// word does not match.
bool StartsWithNoCase(const char* first, const char* last, const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - first) < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const char c =
            first[i] >= 'A' && first[i] <= 'Z' ? static_cast<char>(first[i] - 'A' + 'a') : first[i];
        if (c != word[i]) {
            return false;
        }
    }
    return true;
}

// Writes value only on success. The returned pointer is the end of the number, or first when there
// is none.
template <class T> std::from_chars_result Read(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) {
        ++p;
    }
    if (StartsWithNoCase(p, last, "inf")) {
        // The longer word is tried too, so "infinity" is consumed whole, while "infinit" ends
        // after "inf".
        p += StartsWithNoCase(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (StartsWithNoCase(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last &&
                   (IsDigit(*q) || *q == '_' || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z'))) {
                ++q;
            }
            // Without the closing bracket only "nan" is consumed and the bracket is left to the
            // caller.
            if (q != last && *q == ')') {
                p = q + 1;
            }
        }
        value = std::copysign(std::numeric_limits<T>::quiet_NaN(), negative ? T(-1) : T(1));
        return {p, std::errc()};
    }
    bool anyDigit = false;
    // Looks at the digits before the exponent only, so that "0e5" counts as a true zero and not as
    // an underflow.
    bool nonZero = false;
    const auto digits = [&] {
        while (p != last && IsDigit(*p)) {
            anyDigit = true;
            nonZero = nonZero || *p != '0';
            ++p;
        }
    };
    digits();
    if (p != last && *p == '.') {
        ++p;
        digits();
    }
    if (!anyDigit) {
        return {first, std::errc::invalid_argument};
    }
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) {
            ++q;
        }
        // An exponent counts only if it has a digit: "1e+" reads as 1 and the pointer stays on the
        // "e".
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) {
                ++q;
            }
            p = q;
        }
    }
    // strtof and strtod need a terminated string, and the input range need not have one; the copy
    // also stops them from reading past p.
    const std::string text(first, p);
    const T parsed = Parse<T>(text.c_str());
    if (std::isinf(parsed) || (parsed == 0 && nonZero)) {
        return {p, std::errc::result_out_of_range};
    }
    value = parsed;
    return {p, std::errc()};
}

} // namespace

std::to_chars_result ToChars(char* first, char* last, float value) {
    return Write(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, double value) {
    return Write(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}

} // namespace engine
