/*
 * Converts quality levels to and from their names and picks a starting level from the GPU's name.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace engine {

// The match is exact and case-sensitive, so "High" gives nullopt.
std::optional<RenderQuality> RenderQualityFromName(std::string_view name) {
    if (name == "low") {
        return RenderQuality::Low;
    }
    if (name == "medium") {
        return RenderQuality::Medium;
    }
    if (name == "high") {
        return RenderQuality::High;
    }
    return std::nullopt;
}

const char* RenderQualityName(RenderQuality quality) {
    switch (quality) {
    case RenderQuality::Low:
        return "low";
    case RenderQuality::Medium:
        return "medium";
    case RenderQuality::High:
        break;
    }
    // High leaves the switch by its break, so every path returns a string.
    return "high";
}

RenderQuality DefaultRenderQuality(std::string_view rendererName) {
    // Software rasterisers and the oldest phone GPUs run the full shader at a fraction of the
    // frame rate; they start one step down.
    static constexpr std::array<std::string_view, 8> WEAK = {"llvmpipe",    "softpipe", "swiftshader",
                                                             "software",    "mali-4",   "adreno (tm) 3",
                                                             "powervr sgx", "videocore"};
    // The search runs on a lower-cased copy, so entries of WEAK must be lower case to match. A hit
    // anywhere in the name counts, and an empty name matches none and gives High. The lambda takes
    // unsigned char because std::tolower is undefined for negative values.
    std::string lower(rendererName);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view weak : WEAK) {
        if (lower.find(weak) != std::string::npos) {
            return RenderQuality::Medium;
        }
    }
    return RenderQuality::High;
}

} // namespace engine
