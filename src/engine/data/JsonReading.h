#pragma once
// Reading designer data files: parsing that names the file and the field where a text breaks
// (also a number too large for the reader, such as 1e400), and numbers checked against their
// range, so that a designer's typo can neither crash the game nor turn into infinity or a
// wrapped integer somewhere far from the file that holds it.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Texts nested deeper than this are refused; no data file comes close.
inline constexpr int MAX_JSON_DEPTH = 256;

// Parses `text` as one JSON document. Throws std::runtime_error "<file>: ..." naming the field
// (as "key"[index]."key") where the text stops being readable JSON.
[[nodiscard]] nlohmann::json ParseJsonDocument(std::string_view text, const std::string& fileName);

// Throws std::runtime_error "<file>: field <field> <problem>".
[[noreturn]] void FailJsonField(const std::string& fileName, const std::string& field,
                                const std::string& problem);

// A JSON number from `minimum` to `maximum` (both included), as a float. Anything else throws,
// naming the file, the field and the range.
[[nodiscard]] float ReadRangedFloat(const nlohmann::json& value, const std::string& fileName,
                                    const std::string& field, double minimum, double maximum);

// A JSON whole number from `minimum` to `maximum` (both included). Anything else (a fraction, a
// number beyond the range, however large) throws, naming the file, the field and the range.
[[nodiscard]] std::int64_t ReadRangedWhole(const nlohmann::json& value, const std::string& fileName,
                                           const std::string& field, std::int64_t minimum,
                                           std::int64_t maximum);

// The same for a 32-bit field; the range must lie within 32 bits.
[[nodiscard]] std::int32_t ReadRangedInt(const nlohmann::json& value, const std::string& fileName,
                                         const std::string& field, std::int32_t minimum,
                                         std::int32_t maximum);

// A number as the range messages write it: 0.15, 1e+06, 2147483647.
[[nodiscard]] std::string FormatRangeNumber(double value);

} // namespace engine
