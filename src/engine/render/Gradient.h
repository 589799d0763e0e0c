#pragma once
// A colour gradient: colour keys at positions 0..1, blended linearly between them.

#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct GradientKey {
    float position = 0.0f;
    glm::vec4 color{1.0f};
};

class Gradient {
public:
    Gradient() = default;
    // Keys are sorted by position; positions are clamped to 0..1.
    explicit Gradient(std::vector<GradientKey> keys);
    // Two keys: `bottom` at 0, `top` at 1.
    [[nodiscard]] static Gradient Vertical(const glm::vec4& bottom, const glm::vec4& top);

    [[nodiscard]] const std::vector<GradientKey>& GetKeys() const { return _keys; }
    // White for a gradient without keys; the end colours outside the keys.
    [[nodiscard]] glm::vec4 Evaluate(float t) const;
    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientKey> _keys;
};

} // namespace engine
