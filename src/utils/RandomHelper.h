#pragma once
// Random shorthands. There is no global generator: pass the one the caller owns (std::mt19937 or
// any other uniform random bit generator), so that seeded runs repeat exactly.

#include <cmath>
#include <random>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace utils {

struct RandomHelper {
    RandomHelper() = delete;

    // -1 or 1 with equal odds.
    template <std::uniform_random_bit_generator Generator>
    [[nodiscard]] static int Sign(Generator& generator) {
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        return value(generator) < 0.5f ? -1 : 1;
    }

    // A direction of length 1, uniform over all angles: a point drawn inside the unit circle,
    // normalised (points too close to the centre to normalise well are drawn again).
    template <std::uniform_random_bit_generator Generator>
    [[nodiscard]] static glm::vec2 OnUnitCircle(Generator& generator) {
        std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
        for (;;) {
            const glm::vec2 point{coordinate(generator), coordinate(generator)};
            const float lengthSquared = glm::dot(point, point);
            if (lengthSquared <= 1.0f && lengthSquared > 1e-6f) {
                return point / std::sqrt(lengthSquared);
            }
        }
    }
};

} // namespace utils
