#pragma once
// Small vector shorthands: masking one component out and picking or spreading components.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace utils {

struct VectorHelper {
    VectorHelper() = delete;

    static constexpr glm::vec3 zero_one_one{0.0f, 1.0f, 1.0f};
    static constexpr glm::vec3 one_zero_one{1.0f, 0.0f, 1.0f};
    static constexpr glm::vec3 one_one_zero{1.0f, 1.0f, 0.0f};

    // `v` with x, y or z set to 0.
    [[nodiscard]] static constexpr glm::vec3 ScaleWithZeroOneOne(const glm::vec3& v) {
        return v * zero_one_one;
    }
    [[nodiscard]] static constexpr glm::vec3 ScaleWithOneZeroOne(const glm::vec3& v) {
        return v * one_zero_one;
    }
    [[nodiscard]] static constexpr glm::vec3 ScaleWithOneOneZero(const glm::vec3& v) {
        return v * one_one_zero;
    }

    // The two named components of a 3D vector.
    [[nodiscard]] static constexpr glm::vec2 XY(const glm::vec3& v) { return {v.x, v.y}; }
    [[nodiscard]] static constexpr glm::vec2 XZ(const glm::vec3& v) { return {v.x, v.z}; }
    [[nodiscard]] static constexpr glm::vec2 YZ(const glm::vec3& v) { return {v.y, v.z}; }

    // A 2D vector laid on the ground plane: (v.x, 0, v.y).
    [[nodiscard]] static constexpr glm::vec3 XZ(const glm::vec2& v) { return {v.x, 0.0f, v.y}; }
    // A 2D vector laid on the side plane: (0, v.x, v.y).
    [[nodiscard]] static constexpr glm::vec3 YX(const glm::vec2& v) { return {0.0f, v.x, v.y}; }
};

} // namespace utils
