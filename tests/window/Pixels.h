#pragma once
// Reading back what a window test drew.

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

namespace windowtest {

// The colour (0..1) of a pixel in a read-back RGBA frame, counted from the frame's top row.
inline glm::vec3 PixelAt(const std::vector<unsigned char>& rgba, int width, int x, int yFromTop) {
    const std::size_t i =
        (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
        4;
    return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
}

} // namespace windowtest
