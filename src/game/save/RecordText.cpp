/*
 * Converts single record fields between JSON and C++ values without silent loss, and turns text or
 * values that do not fit into a RecordError. ParseRecordObject checks the text as a whole, then
 * the typed readers check each value before converting it. RangeFixes works afterwards on fields
 * already read: it corrects them instead of rejecting them and collects a note per change.
 */
#include "game/save/RecordText.h"
#include "engine/util/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace game {

namespace {

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

} // namespace

std::string FormatFloat(float value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    char buffer[32];
    const auto result = engine::ToChars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

nlohmann::json ParseRecordObject(std::string_view text) {
    // The reader would end the text at a NUL and drop the rest without a word.
    if (text.find('\0') != std::string_view::npos) {
        throw RecordError("holds a NUL byte");
    }
    // With the library's exceptions switched off, bad syntax comes back as a discarded value, so
    // callers have only RecordError to catch.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        throw RecordError("not valid JSON");
    }
    if (!parsed.is_object()) {
        throw RecordError("not a JSON object");
    }
    return parsed;
}

bool ReadBool(const nlohmann::json& value, std::string_view key) {
    if (!value.is_boolean()) {
        throw RecordError(Quoted(key) + " is not true or false");
    }
    return value.get<bool>();
}

std::int32_t ReadInt32(const nlohmann::json& value, std::string_view key) {
    constexpr auto MIN = std::numeric_limits<std::int32_t>::min();
    constexpr auto MAX = std::numeric_limits<std::int32_t>::max();
    // The unsigned case must come first, because is_number_integer is true for unsigned values
    // too. Read as signed 64-bit, 18446744073709551615 would wrap to -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(MAX)) {
            return static_cast<std::int32_t>(v);
        }
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= MIN && v <= MAX) {
            return static_cast<std::int32_t>(v);
        }
    } else if (value.is_number_float()) {
        const double v = value.get<double>();
        // 2.0 passes the trunc test and 2.5 fails it. The range is checked before the cast, since
        // casting an out-of-range double to an integer is undefined.
        if (std::isfinite(v) && std::trunc(v) == v && v >= MIN && v <= MAX) {
            return static_cast<std::int32_t>(v);
        }
    }
    throw RecordError(Quoted(key) + " is not a whole number in the 32-bit range");
}

float ReadFloat(const nlohmann::json& value, std::string_view key) {
    // FormatFloat writes a whole float without a decimal point, so stored floats often arrive here
    // as JSON integers.
    if (value.is_number_integer() || value.is_number_unsigned()) {
        return value.get<float>();
    }
    if (!value.is_number_float()) {
        throw RecordError(Quoted(key) + " is not a number");
    }
    const double v = value.get<double>();
    if (!std::isfinite(v)) {
        throw RecordError(Quoted(key) + " is out of the 32-bit float range");
    }
    // The reader went through a double; casting that to float rounds twice and misses a few
    // values. The double's shortest text keeps the digits that were written, so read those.
    char buffer[32];
    const auto written = engine::ToChars(buffer, buffer + sizeof buffer, v);
    float result = 0.0f;
    const auto read = engine::FromChars(buffer, written.ptr, result);
    if (read.ec == std::errc::result_out_of_range) {
        // The same error code can mean too large or too small, and the magnitude tells them apart:
        // 1e39 throws, while 1e-50 goes on to the cast and becomes 0.
        if (std::fabs(v) >= 1.0) {
            throw RecordError(Quoted(key) + " is out of the 32-bit float range");
        }
        return static_cast<float>(v); // too small for a normal float: the cast gives the nearest
    }
    return result;
}

void RangeFixes::Clamp(std::int32_t& value, std::int32_t minimum, std::int32_t maximum,
                       std::string_view field) {
    if (value < minimum || value > maximum) {
        const std::int32_t was = value;
        value = value < minimum ? minimum : maximum;
        Note(field, std::to_string(was), std::to_string(value));
    }
}

void RangeFixes::Clamp(float& value, float minimum, float maximum, std::string_view field) {
    // Negating the in-range test also catches not-a-number, which fails both comparisons. It then
    // fails the test against maximum as well and ends up at minimum.
    if (!(value >= minimum && value <= maximum)) {
        const float was = value;
        value = value > maximum ? maximum : minimum;
        Note(field, FormatFloat(was), FormatFloat(value));
    }
}

void RangeFixes::Note(std::string_view field, std::string_view was, std::string_view now) {
    _notes.push_back(Quoted(field) + " " + std::string(was) + " (now " + std::string(now) + ")");
}

} // namespace game
