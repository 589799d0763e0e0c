/*
 * Parses JSON text and reads range-checked numbers, reporting bad input as a std::runtime_error
 * that starts with the file name. ParseJsonDocument follows the parser's events with a stack of
 * open objects and arrays; when parsing stops, PathText turns that stack into the field's path.
 * The range readers work on values already parsed, take the field's name from the caller and fail
 * through FailJsonField.
 */
#include "engine/data/JsonReading.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

// Where the parser is: one frame per open object or array.
struct PathFrame {
    bool array = false;
    std::string key;       // objects: the last key read
    std::size_t count = 0; // arrays: the elements finished so far
};

// Joins the frames from the outermost inwards. Key a holding an array with two finished elements
// gives "a"[2], the element being read. An object whose first key has not been read yet adds
// nothing.
std::string PathText(const std::vector<PathFrame>& frames) {
    std::string path;
    for (const PathFrame& frame : frames) {
        if (frame.array) {
            path += "[" + std::to_string(frame.count) + "]";
        } else if (!frame.key.empty()) {
            if (!path.empty()) {
                path += ".";
            }
            path += "\"" + frame.key + "\"";
        }
    }
    return path.empty() ? "(root)" : path;
}

// nlohmann's message without its "[json.exception...]" prefix.
std::string Reason(const json::exception& error) {
    // The closing bracket and the space after it go with the prefix, hence the 2 added below.
    std::string text = error.what();
    if (const std::size_t end = text.find("] ");
        text.rfind("[json.exception", 0) == 0 && end != std::string::npos) {
        text.erase(0, end + 2);
    }
    if (text.rfind("parse error ", 0) == 0) {
        text.erase(0, 12);
    }
    return text;
}

// The text between the first pair of single quotes of nlohmann's message: the token it stopped at.
std::string QuotedToken(const std::string& message) {
    // With fewer than two quotes the result is empty, as close then stays npos.
    const std::size_t open = message.find('\'');
    const std::size_t close = open == std::string::npos ? open : message.find('\'', open + 1);
    if (close == std::string::npos) {
        return {};
    }
    return message.substr(open + 1, close - open - 1);
}

// A type apart from json::exception, so the depth limit gets its own handler and wording.
class DepthError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace

json ParseJsonDocument(std::string_view text, const std::string& fileName) {
    std::vector<PathFrame> frames;
    const json::parser_callback_t track = [&frames](int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            // The outermost object or array has depth 0, so 256 open levels pass and the 257th
            // throws. It throws before its frame is pushed, so the path names the field that holds
            // it.
            if (depth >= MAX_JSON_DEPTH) {
                throw DepthError("nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
            }
            frames.push_back({event == json::parse_event_t::array_start, {}, 0});
            break;
        case json::parse_event_t::key:
            // Keys come up only inside an object, so there is a frame to write to. The key stays
            // until the next one, so a missing comma is reported at the field before it.
            frames.back().key = parsed.get<std::string>();
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            // A finished object or array is itself an element of the array around it, so once its
            // own frame is gone it is counted like a plain value.
            frames.pop_back();
            [[fallthrough]];
        case json::parse_event_t::value:
            if (!frames.empty() && frames.back().array) {
                ++frames.back().count;
            }
            break;
        }
        // True keeps the value in the document; the callback just watches.
        return true;
    };
    // The frames live outside the try and are not unwound by a throw, so the handlers can still
    // read where parsing stopped. json::out_of_range derives from json::exception, so its handler
    // must come first.
    try {
        return json::parse(text, track);
    } catch (const DepthError& error) {
        throw std::runtime_error(fileName + ": field " + PathText(frames) + " is " + error.what());
    } catch (const json::out_of_range& error) {
        // The reader's one range error: a number beyond a double (1e400).
        throw std::runtime_error(fileName + ": field " + PathText(frames) +
                                 " holds a number too large to read (" + QuotedToken(error.what()) + ")");
    } catch (const json::exception& error) {
        throw std::runtime_error(fileName + ": not valid JSON in field " + PathText(frames) + ": " +
                                 Reason(error));
    }
}

// The problem continues the sentence after the field's name, so it should start with a verb, such
// as "must be".
void FailJsonField(const std::string& fileName, const std::string& field, const std::string& problem) {
    throw std::runtime_error(fileName + ": field " + field + " " + problem);
}

std::string FormatRangeNumber(double value) {
    // Ten significant digits write 2147483647 in full, and even with sign, point and exponent the
    // text fits in 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

float ReadRangedFloat(const json& value, const std::string& fileName, const std::string& field,
                      double minimum, double maximum) {
    // The range is checked on the double, before narrowing, so 1e300 is compared at its real size
    // and not as an infinite float.
    const double read = value.is_number() ? value.get<double>() : std::nan("");
    // Negated so that a non-number and NaN fail too.
    if (!(read >= minimum && read <= maximum)) {
        std::string problem =
            "must be a number from " + FormatRangeNumber(minimum) + " to " + FormatRangeNumber(maximum);
        // Only numbers are quoted back; a string or a whole object would swell the message.
        if (value.is_number()) {
            problem += " (is " + value.dump() + ")";
        }
        FailJsonField(fileName, field, problem);
    }
    return static_cast<float>(read);
}

std::int64_t ReadRangedWhole(const json& value, const std::string& fileName, const std::string& field,
                             std::int64_t minimum, std::int64_t maximum) {
    // Stays false for whatever takes neither branch below: text, null, a fraction, and also 3.0,
    // which the parser stores as a floating-point number.
    bool inRange = false;
    std::int64_t read = 0;
    // The parser stores whole numbers from 0 up as unsigned, and is_number_integer is true for
    // those as well, so this test comes first. Read as signed, 18446744073709551615 would turn
    // into -1 and could pass.
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        // A negative limit must not be cast to unsigned, where it would become huge. A maximum
        // below 0 refuses the number outright, and a minimum of 0 or less is met anyway: for -5 to
        // 10, the number 7 is compared with 10 alone.
        inRange = maximum >= 0 && number <= static_cast<std::uint64_t>(maximum) &&
                  (minimum <= 0 || number >= static_cast<std::uint64_t>(minimum));
        read = inRange ? static_cast<std::int64_t>(number) : 0;
    } else if (value.is_number_integer()) {
        read = value.get<std::int64_t>();
        inRange = read >= minimum && read <= maximum;
    }
    if (!inRange) {
        std::string problem =
            "must be a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum);
        if (value.is_number()) {
            problem += " (is " + value.dump() + ")";
        }
        FailJsonField(fileName, field, problem);
    }
    return read;
}

std::int32_t ReadRangedInt(const json& value, const std::string& fileName, const std::string& field,
                           std::int32_t minimum, std::int32_t maximum) {
    // The cast loses nothing, since the value lies between two 32-bit limits.
    return static_cast<std::int32_t>(ReadRangedWhole(value, fileName, field, minimum, maximum));
}

} // namespace engine
