/*
 * Fills number labels in one left-to-right pass over the format.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// `format` with every "{0}" replaced by `value` ("+{0}", "%{0}", "CLAIM {0}X").
[[nodiscard]] inline std::string FormatLabel(std::string_view format, std::int64_t value) {
    const std::string number = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 3, "{0}") == 0) {
            out += number;
            // Two here and one from the loop step past the placeholder, so "+{0}" with 12 gives
            // "+12".
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

} // namespace game
