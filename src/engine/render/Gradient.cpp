/*
 * Sorts colour keys once at construction, so that evaluation can scan forward for the first key at
 * or past t and blend it with the key before.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

Gradient::Gradient(std::vector<GradientKey> keys) : _keys(std::move(keys)) {
    for (auto& key : _keys) {
        key.position = std::clamp(key.position, 0.0f, 1.0f);
    }
    // Stable, so keys sharing a position keep their given order and form a hard step: the first
    // one's colour at that position, the last one's just past it.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const GradientKey& a, const GradientKey& b) { return a.position < b.position; });
}

Gradient Gradient::Vertical(const glm::vec4& bottom, const glm::vec4& top) {
    return Gradient({{0.0f, bottom}, {1.0f, top}});
}

glm::vec4 Gradient::Evaluate(float t) const {
    if (_keys.empty()) {
        return glm::vec4(1.0f);
    }
    if (t <= _keys.front().position) {
        return _keys.front().color;
    }
    for (std::size_t i = 1; i < _keys.size(); ++i) {
        if (t <= _keys[i].position) {
            const auto& a = _keys[i - 1];
            const auto& b = _keys[i];
            const float span = b.position - a.position;
            // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.1 / 0.4 = 0.25.
            const float f = span > 0.0f ? (t - a.position) / span : 1.0f;
            return glm::mix(a.color, b.color, f);
        }
    }
    return _keys.back().color;
}

} // namespace engine
