/*
 * Turns a list of points into a table of samples along the curve, with the running length at each,
 * and answers distance queries from that table. The constructor fills both arrays through
 * Evaluate, one entry in each per sample, so one index serves both. PointAtDistance then searches
 * the lengths and blends two samples, while DistanceToPoint reads a length straight from the index
 * of a waypoint.
 */
#include "engine/tween/Path.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr int MAX_RESOLUTION = 1000; // far past visible; keeps a stray value from eating memory

} // namespace

Path::Path(std::vector<glm::vec3> points, PathType type, int resolution)
    : _points(std::move(points)), _type(type),
      _samplesPerSegment(type == PathType::Linear ? 1 : std::clamp(resolution, 1, MAX_RESOLUTION)) {
    // Guarantees at least one point, so `size() - 1` below cannot wrap around.
    if (_points.empty()) {
        _points.emplace_back(0.0f);
    }
    const std::size_t segments = _points.size() - 1;
    const int k = _samplesPerSegment;
    _samples.reserve(segments * static_cast<std::size_t>(k) + 1);
    _lengths.reserve(_samples.capacity());
    _samples.push_back(_points.front());
    _lengths.push_back(0.0f);
    float total = 0.0f;
    for (std::size_t s = 0; s < segments; ++s) {
        // Starts at 1 because the previous segment's end is already stored. With k = 10, point 2
        // is therefore sample 20, which DistanceToPoint relies on.
        for (int j = 1; j <= k; ++j) {
            const glm::vec3 p = Evaluate(s, static_cast<float>(j) / static_cast<float>(k));
            total += glm::distance(_samples.back(), p);
            _samples.push_back(p);
            _lengths.push_back(total);
        }
    }
}

glm::vec3 Path::Evaluate(std::size_t segment, float t) const {
    if (segment + 1 >= _points.size()) {
        return _points.back();
    }
    const glm::vec3& p1 = _points[segment];
    const glm::vec3& p2 = _points[segment + 1];
    // Returning the stored points at both ends keeps waypoints free of the polynomial's rounding.
    if (t <= 0.0f) {
        return p1;
    }
    if (t >= 1.0f) {
        return p2;
    }
    if (_type == PathType::Linear) {
        return p1 + (p2 - p1) * t;
    }
    // The ends get mirrored neighbours, so the curve leaves the first point towards the second.
    const glm::vec3 p0 = segment > 0 ? _points[segment - 1] : 2.0f * p1 - p2;
    const glm::vec3 p3 = segment + 2 < _points.size() ? _points[segment + 2] : 2.0f * p2 - p1;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

glm::vec3 Path::PointAtDistance(float distance) const {
    const float length = GetLength();
    // Written as a negation so that NaN also gives the first point.
    if (!(distance > 0.0f) || length <= 0.0f) {
        return _points.front();
    }
    if (distance >= length) {
        return _points.back();
    }
    // Along the chord between the samples around `distance`: exactly constant speed, and a waypoint's
    // own distance lands on its sample, which is the waypoint itself.
    const auto it = std::upper_bound(_lengths.begin(), _lengths.end(), distance);
    // Here 0 < distance < length, so `hi` is at least 1 and in range. Lengths {0, 2, 5} and
    // distance 3 give hi = 2, lo = 1, frac = 1/3.
    const auto hi = static_cast<std::size_t>(it - _lengths.begin());
    const std::size_t lo = hi - 1;
    const float span = _lengths[hi] - _lengths[lo];
    const float frac = span > 0.0f ? (distance - _lengths[lo]) / span : 0.0f;
    return frac == 0.0f ? _samples[lo] : _samples[lo] + (_samples[hi] - _samples[lo]) * frac;
}

float Path::DistanceToPoint(std::size_t index) const {
    const std::size_t last = _points.size() - 1;
    return _lengths[std::min(index, last) * static_cast<std::size_t>(_samplesPerSegment)];
}

} // namespace engine
