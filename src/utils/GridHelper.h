#pragma once
// Steps on an integer grid in the four screen directions (x right, y up).

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

#include <glm/vec3.hpp>

namespace utils {

struct GridHelper {
    GridHelper() = delete;

    enum class RectDirection { Right = 0, Down = 1, Left = 2, Up = 3 };

    // The step of each RectDirection, in the enumeration's order.
    static constexpr std::array<glm::ivec3, 4> RectDirections{glm::ivec3{1, 0, 0}, glm::ivec3{0, -1, 0},
                                                              glm::ivec3{-1, 0, 0}, glm::ivec3{0, 1, 0}};

    // The step of `direction`.
    [[nodiscard]] static constexpr glm::ivec3 GetVectorByDirection(RectDirection direction) {
        return RectDirections[static_cast<std::size_t>(direction)];
    }

    // `current` moved one step towards `direction`.
    [[nodiscard]] static constexpr glm::ivec3 GetAdjacent(const glm::ivec3& current,
                                                          RectDirection direction) {
        return current + GetVectorByDirection(direction);
    }

    // `current` moved one step towards each of `directions`, in order.
    [[nodiscard]] static constexpr glm::ivec3 GetAdjacent(const glm::ivec3& current,
                                                          std::span<const RectDirection> directions) {
        glm::ivec3 result = current;
        for (RectDirection direction : directions) {
            result += GetVectorByDirection(direction);
        }
        return result;
    }
    [[nodiscard]] static constexpr glm::ivec3 GetAdjacent(const glm::ivec3& current,
                                                          std::initializer_list<RectDirection> directions) {
        return GetAdjacent(current, std::span<const RectDirection>(directions.begin(), directions.size()));
    }
};

} // namespace utils
