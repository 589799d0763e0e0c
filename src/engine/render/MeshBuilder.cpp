/*
 * Turns shape calls into one growing vertex list and one growing index list, then hands both to a
 * Mesh. Boxes go through Quad; spheres, cylinders and cones become profiles for Lathe; those two
 * and Torus add points with Vertex and faces with Triangle. Indices count from the start of the
 * builder's list, so a shape notes its first index before it adds faces. EndSubMesh cuts the index
 * list into ranges, so the order of calls decides which sub-mesh a shape lands in. Build takes the
 * lists away and resets the builder.
 */
#include "engine/render/MeshBuilder.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

void RequireSteps(int steps, int least, const char* what) {
    if (steps < least) {
        throw std::invalid_argument("MeshBuilder: " + std::string(what) + " must be at least " +
                                    std::to_string(least) + ", not " + std::to_string(steps));
    }
}

// The outward normal at profile point k, across the tangent between its neighbours.
glm::vec2 ProfileNormal(const std::vector<glm::vec2>& profile, std::size_t k, const glm::vec2& fallback) {
    // An end point has one neighbour and stands in for the other, so its tangent is that of its
    // single band.
    const glm::vec2 prev = profile[k > 0 ? k - 1 : k];
    const glm::vec2 next = profile[k + 1 < profile.size() ? k + 1 : k];
    const glm::vec2 tangent = next - prev;
    if (glm::length(tangent) <= 0.0f) {
        return fallback;
    }
    // A quarter turn to the right of the walk: a side going straight up, tangent (0, 1), gives (1,
    // 0), away from the axis.
    return glm::normalize(glm::vec2(tangent.y, -tangent.x));
}

} // namespace

// A point is scaled before it is moved, so the position itself is not scaled: scale 2 at x = 3
// takes x = 0.5 to 4.
glm::mat4 MeshBuilder::At(const glm::vec3& position, const glm::vec3& scale) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

glm::mat4 MeshBuilder::Along(const glm::vec3& position, const glm::vec3& direction) {
    const glm::vec3 y = glm::normalize(direction);
    // The helper must not run parallel to y, or the cross product would shrink to zero and could
    // not be normalised. Directions close to vertical therefore use the x axis instead.
    const glm::vec3 helper = std::abs(y.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, y));
    const glm::vec3 z = glm::cross(x, y);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x, 0.0f);
    m[1] = glm::vec4(y, 0.0f);
    m[2] = glm::vec4(z, 0.0f);
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

std::uint32_t MeshBuilder::Vertex(const glm::vec3& position, const glm::vec3& normal,
                                  const glm::vec4& color) {
    _vertices.push_back({position, normal, color});
    return static_cast<std::uint32_t>(_vertices.size() - 1);
}

void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    _indices.insert(_indices.end(), {a, b, c});
}

// The normal comes from a, b and c alone, so these must not lie on one line, and d is expected in
// their plane. The cut runs from a to c.
void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec4& color) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto i = Vertex(a, n, color);
    Vertex(b, n, color);
    Vertex(c, n, color);
    Vertex(d, n, color);
    Triangle(i, i + 1, i + 2);
    Triangle(i, i + 2, i + 3);
}

// Each row of AXES holds u, v and n with u cross v pointing along +n; even faces sit at +0.5 on n,
// odd ones at -0.5.
void MeshBuilder::Box(const glm::mat4& m, const glm::vec4& color) {
    static constexpr std::array<std::array<int, 3>, 6> AXES = {
        {{0, 1, 2}, {0, 1, 2}, {1, 2, 0}, {1, 2, 0}, {2, 0, 1}, {2, 0, 1}}};
    for (int face = 0; face < 6; ++face) {
        const float s = face % 2 == 0 ? 0.5f : -0.5f;
        const int n = AXES[face][2];
        const int u = AXES[face][0];
        const int v = AXES[face][1];
        auto corner = [&](float a, float b) {
            glm::vec3 p(0.0f);
            p[n] = s;
            // Mirroring u on the negative faces reverses the corner order, so the normal Quad
            // works out points along -n there instead of into the box.
            p[u] = a * (s > 0 ? 1.0f : -1.0f);
            p[v] = b;
            return glm::vec3(m * glm::vec4(p, 1.0f));
        };
        Quad(corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f), corner(-0.5f, 0.5f), color);
    }
}

// Steps share no vertices, even at the seam, which lets neighbouring bands differ in normal at the
// same point. A profile of fewer than two points adds nothing.
void MeshBuilder::Lathe(const glm::mat4& m, const std::vector<glm::vec2>& profile, int segments,
                        const glm::vec4& color, bool smooth) {
    RequireSteps(segments, 3, "segments");
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        const glm::vec2 p0 = profile[k];
        const glm::vec2 p1 = profile[k + 1];
        const glm::vec2 edge = p1 - p0;
        // A band between two equal points has no direction; (1, 0) keeps normalize away from a
        // zero vector.
        const glm::vec2 flat =
            glm::length(edge) > 0.0f ? glm::normalize(glm::vec2(edge.y, -edge.x)) : glm::vec2(1, 0);
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
            const float a1 = 2.0f * PI * static_cast<float>(s + 1) / static_cast<float>(segments);
            auto point = [&](const glm::vec2& p, float a) {
                return glm::vec3(m * glm::vec4(p.x * std::cos(a), p.y, p.x * std::sin(a), 1.0f));
            };
            auto normal = [&](const glm::vec2& pn, float a) {
                return glm::normalize(normalMatrix * glm::vec3(pn.x * std::cos(a), pn.y, pn.x * std::sin(a)));
            };
            glm::vec2 n0 = flat;
            glm::vec2 n1 = flat;
            if (smooth) {
                n0 = ProfileNormal(profile, k, flat);
                n1 = ProfileNormal(profile, k + 1, flat);
            }
            const auto i = Vertex(point(p0, a0), normal(n0, a0), color);
            Vertex(point(p0, a1), normal(n0, a1), color);
            Vertex(point(p1, a1), normal(n1, a1), color);
            Vertex(point(p1, a0), normal(n1, a0), color);
            // The angle grows from +x towards +z, which is clockwise seen from above, so the
            // corners are taken in reverse to wind counter-clockwise from outside.
            Triangle(i, i + 2, i + 1);
            Triangle(i, i + 3, i + 2);
        }
    }
}

// Walks a half circle from the bottom pole to the top and lathes it smoothly. With 2 rings the
// profile is (0, -radius), (radius, 0), (0, radius); a single ring would leave just the two poles
// and no surface. Lathe checks the segments.
void MeshBuilder::Sphere(const glm::mat4& m, float radius, int segments, int rings, const glm::vec4& color) {
    RequireSteps(rings, 2, "rings");
    std::vector<glm::vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        const float a = -PI / 2.0f + PI * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    // Exactly on the axis, so that the poles close.
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    Lathe(m, profile, segments, color, true);
}

// The three profiles run out along the bottom, up the side and in along the top, which keeps the
// outside on the right as Lathe expects.
void MeshBuilder::Cylinder(const glm::mat4& m, float radius, float height, int segments,
                           const glm::vec4& color) {
    const float h = height / 2.0f;
    Lathe(m, {{0.0f, -h}, {radius, -h}}, segments, color, false);
    Lathe(m, {{radius, -h}, {radius, h}}, segments, color, false);
    Lathe(m, {{radius, h}, {0.0f, h}}, segments, color, false);
}

// Lays out a grid of shared vertices, with the first row and column repeated at the end so that
// the faces need no wrap-around. With 3 segments and 3 sides that is 4 by 4 vertices.
void MeshBuilder::Torus(const glm::mat4& m, float ringRadius, float tubeRadius, int segments, int sides,
                        const glm::vec4& color) {
    RequireSteps(segments, 3, "segments");
    RequireSteps(sides, 3, "sides");
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    // The builder may already hold other shapes, so the grid's indices start from here.
    const auto base = static_cast<std::uint32_t>(_vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 center(ringRadius * std::cos(a), 0.0f, ringRadius * std::sin(a));
        for (int t = 0; t <= sides; ++t) {
            const float b = 2.0f * PI * static_cast<float>(t) / static_cast<float>(sides);
            const glm::vec3 n(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
            Vertex(glm::vec3(m * glm::vec4(center + n * tubeRadius, 1.0f)), glm::normalize(normalMatrix * n),
                   color);
        }
    }
    const auto row = static_cast<std::uint32_t>(sides + 1);
    for (int s = 0; s < segments; ++s) {
        for (int t = 0; t < sides; ++t) {
            const std::uint32_t i =
                base + static_cast<std::uint32_t>(s) * row + static_cast<std::uint32_t>(t);
            // One step of t is the next index and one step of s is a whole row on. In the 3 by 3
            // case the last cell starts at base + 10 and ends at base + 15, the last vertex.
            Triangle(i, i + 1, i + row + 1);
            Triangle(i, i + row + 1, i + row);
        }
    }
}

// The slanted band's normal leans upwards: radius 1 and length 1 give about (0.71, 0.71) in the
// profile.
void MeshBuilder::Cone(const glm::mat4& m, float radius, float length, int segments, const glm::vec4& color) {
    Lathe(m, {{0.0f, 0.0f}, {radius, 0.0f}, {0.0f, length}}, segments, color, false);
}

// Ranges follow on without gaps: 6 indices, then 12 more, give {0, 6} and {6, 12}. A call with no
// new triangles adds an empty range, which still takes up a material slot.
void MeshBuilder::EndSubMesh() {
    _subMeshes.push_back({_subStart, static_cast<std::uint32_t>(_indices.size()) - _subStart});
    _subStart = static_cast<std::uint32_t>(_indices.size());
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) {
    // With no sub-mesh closed the list stays empty on purpose, as Mesh then makes one range over
    // all the indices.
    if (!_subMeshes.empty() && _subStart < _indices.size()) {
        EndSubMesh();
    }
    // Swapped out rather than moved from, so the builder is left empty for certain.
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    vertices.swap(_vertices);
    indices.swap(_indices);
    subMeshes.swap(_subMeshes);
    // Without this the next mesh's first range would start at the old index count. The reset comes
    // before Mesh checks its data, so the builder is empty even when that throws.
    _subStart = 0;
    return std::make_shared<Mesh>(std::move(name), std::move(vertices), std::move(indices),
                                  std::move(subMeshes));
}

} // namespace engine
