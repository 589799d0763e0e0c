#pragma once
// A curve through a list of points, walked by arc length so that a tween along it moves at a
// constant speed. Catmull-Rom curves pass through every point. The curve is sampled `resolution`
// times per segment when the path is built, and walked along the chords between the samples:
// more samples follow the curve more closely (10 is smooth for on-screen motion).

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

enum class PathType { Linear, CatmullRom };

class Path {
public:
    // An empty list gives a path that stays at the origin; one point, a path that stays there.
    Path(std::vector<glm::vec3> points, PathType type, int resolution);

    [[nodiscard]] float GetLength() const { return _lengths.empty() ? 0.0f : _lengths.back(); }
    [[nodiscard]] const std::vector<glm::vec3>& GetPoints() const { return _points; }
    // The point `distance` along the curve (clamped to 0..length); the ends are exact.
    [[nodiscard]] glm::vec3 PointAtDistance(float distance) const;
    // The point at the given share (0..1) of the length.
    [[nodiscard]] glm::vec3 PointAt(float fraction) const { return PointAtDistance(fraction * GetLength()); }
    // Arc length from the start to point `index`; PointAtDistance of it is that point exactly.
    [[nodiscard]] float DistanceToPoint(std::size_t index) const;
    // The point on the curve itself at share `t` (0..1) of the parameter of segment `segment`.
    [[nodiscard]] glm::vec3 Evaluate(std::size_t segment, float t) const;

private:
    std::vector<glm::vec3> _points;
    PathType _type = PathType::CatmullRom;
    int _samplesPerSegment = 1;
    std::vector<glm::vec3> _samples; // sample s*k is point s exactly
    std::vector<float> _lengths;     // arc length at each sample
};

} // namespace engine
