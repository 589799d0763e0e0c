#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

namespace engine::meshes {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
const glm::vec4 WHITE{1.0f};

// Collects triangles; parts are appended with a placement and a colour.
class Builder {
public:
    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec4& c) {
        _vertices.push_back({p, n, c});
        return static_cast<std::uint32_t>(_vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        _indices.insert(_indices.end(), {a, b, c});
    }
    // A flat quad a-b-c-d, counter-clockwise seen from the front.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
              const glm::vec4& color) {
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const auto i = Vertex(a, n, color);
        Vertex(b, n, color);
        Vertex(c, n, color);
        Vertex(d, n, color);
        Triangle(i, i + 1, i + 2);
        Triangle(i, i + 2, i + 3);
    }
    void Box(const glm::mat4& m, const glm::vec4& color) {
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
                p[u] = a * (s > 0 ? 1.0f : -1.0f);
                p[v] = b;
                return glm::vec3(m * glm::vec4(p, 1.0f));
            };
            Quad(corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f), corner(-0.5f, 0.5f), color);
        }
    }
    // A surface of revolution about y: profile points (radius, height) from bottom to top.
    void Lathe(const glm::mat4& m, const std::vector<glm::vec2>& profile, int segments,
               const glm::vec4& color, bool smooth = true) {
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
            const glm::vec2 p0 = profile[k];
            const glm::vec2 p1 = profile[k + 1];
            const glm::vec2 edge = p1 - p0;
            const glm::vec2 flat =
                glm::length(edge) > 0.0f ? glm::normalize(glm::vec2(edge.y, -edge.x)) : glm::vec2(1, 0);
            for (int s = 0; s < segments; ++s) {
                const float a0 = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
                const float a1 = 2.0f * PI * static_cast<float>(s + 1) / static_cast<float>(segments);
                auto point = [&](const glm::vec2& p, float a) {
                    return glm::vec3(m * glm::vec4(p.x * std::cos(a), p.y, p.x * std::sin(a), 1.0f));
                };
                auto normal = [&](const glm::vec2& pn, float a) {
                    return glm::normalize(normalMatrix *
                                          glm::vec3(pn.x * std::cos(a), pn.y, pn.x * std::sin(a)));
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
                Triangle(i, i + 2, i + 1);
                Triangle(i, i + 3, i + 2);
            }
        }
    }
    void Sphere(const glm::mat4& m, float radius, int segments, int rings, const glm::vec4& color) {
        std::vector<glm::vec2> profile;
        for (int r = 0; r <= rings; ++r) {
            const float a = -PI / 2.0f + PI * static_cast<float>(r) / static_cast<float>(rings);
            profile.emplace_back(radius * std::cos(a), radius * std::sin(a));
        }
        profile.front().x = 0.0f;
        profile.back().x = 0.0f;
        Lathe(m, profile, segments, color, true);
    }
    void Cylinder(const glm::mat4& m, float radius, float height, int segments, const glm::vec4& color) {
        const float h = height / 2.0f;
        Lathe(m, {{0.0f, -h}, {radius, -h}}, segments, color, false);
        Lathe(m, {{radius, -h}, {radius, h}}, segments, color, false);
        Lathe(m, {{radius, h}, {0.0f, h}}, segments, color, false);
    }
    // A ring in the x-z plane.
    void Torus(const glm::mat4& m, float ringRadius, float tubeRadius, int segments, int sides,
               const glm::vec4& color) {
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        const auto base = static_cast<std::uint32_t>(_vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 center(ringRadius * std::cos(a), 0.0f, ringRadius * std::sin(a));
            for (int t = 0; t <= sides; ++t) {
                const float b = 2.0f * PI * static_cast<float>(t) / static_cast<float>(sides);
                const glm::vec3 n(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
                Vertex(glm::vec3(m * glm::vec4(center + n * tubeRadius, 1.0f)),
                       glm::normalize(normalMatrix * n), color);
            }
        }
        const auto row = static_cast<std::uint32_t>(sides + 1);
        for (int s = 0; s < segments; ++s) {
            for (int t = 0; t < sides; ++t) {
                const std::uint32_t i =
                    base + static_cast<std::uint32_t>(s) * row + static_cast<std::uint32_t>(t);
                Triangle(i, i + 1, i + row + 1);
                Triangle(i, i + row + 1, i + row);
            }
        }
    }
    // A cone from a base circle at y = 0 to a tip at y = length.
    void Cone(const glm::mat4& m, float radius, float length, int segments, const glm::vec4& color) {
        Lathe(m, {{0.0f, 0.0f}, {radius, 0.0f}, {0.0f, length}}, segments, color, false);
    }
    void EndSubMesh() {
        _subMeshes.push_back({_subStart, static_cast<std::uint32_t>(_indices.size()) - _subStart});
        _subStart = static_cast<std::uint32_t>(_indices.size());
    }
    MeshRef Finish(std::string name, bool closed = false, bool box = false) {
        if (!_subMeshes.empty() && _subStart < _indices.size()) {
            EndSubMesh();
        }
        auto mesh = std::make_shared<Mesh>(std::move(name), std::move(_vertices), std::move(_indices),
                                           std::move(_subMeshes));
        if (closed) {
            mesh->MarkClosed();
        }
        if (box) {
            mesh->MarkBox();
        }
        return mesh;
    }

private:
    static glm::vec2 ProfileNormal(const std::vector<glm::vec2>& profile, std::size_t k,
                                   const glm::vec2& fallback) {
        const glm::vec2 prev = profile[k > 0 ? k - 1 : k];
        const glm::vec2 next = profile[k + 1 < profile.size() ? k + 1 : k];
        const glm::vec2 tangent = next - prev;
        if (glm::length(tangent) <= 0.0f) {
            return fallback;
        }
        return glm::normalize(glm::vec2(tangent.y, -tangent.x));
    }

    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<SubMesh> _subMeshes;
    std::uint32_t _subStart = 0;
};

glm::mat4 At(const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

// The transform that takes +y to `direction`, placed at `position`.
glm::mat4 Along(const glm::vec3& position, const glm::vec3& direction) {
    const glm::vec3 y = glm::normalize(direction);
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

} // namespace

MeshRef MakeBox(const glm::vec3& size) {
    Builder b;
    b.Box(At(glm::vec3(0.0f), size), WHITE);
    return b.Finish("Box", true, true);
}

MeshRef MakeSphere(float radius, int segments, int rings) {
    Builder b;
    b.Sphere(glm::mat4(1.0f), radius, std::max(segments, 3), std::max(rings, 2), WHITE);
    return b.Finish("Sphere");
}

MeshRef MakeCylinder(float radius, float height, int segments) {
    Builder b;
    b.Cylinder(glm::mat4(1.0f), radius, height, std::max(segments, 3), WHITE);
    return b.Finish("Cylinder");
}

MeshRef MakePlane(float size, bool twoMaterials) {
    Builder b;
    const float h = size / 2.0f;
    const int parts = twoMaterials ? 2 : 1;
    for (int i = 0; i < parts; ++i) {
        b.Quad({-h, 0.0f, h}, {h, 0.0f, h}, {h, 0.0f, -h}, {-h, 0.0f, -h}, WHITE);
        if (twoMaterials) {
            b.EndSubMesh();
        }
    }
    return b.Finish("Plane");
}

MeshRef MakeFogPlane(float width, float height) {
    Builder b;
    const float w = width / 2.0f;
    const glm::vec3 n(0.0f, 0.0f, -1.0f);
    const auto i = b.Vertex({-w, 0.0f, 0.0f}, n, {1, 1, 1, 1});
    b.Vertex({w, 0.0f, 0.0f}, n, {1, 1, 1, 1});
    b.Vertex({w, height, 0.0f}, n, {1, 1, 1, 0});
    b.Vertex({-w, height, 0.0f}, n, {1, 1, 1, 0});
    b.Triangle(i, i + 2, i + 1);
    b.Triangle(i, i + 3, i + 2);
    return b.Finish("FogPlane");
}

MeshRef MakeSoftDisc(int segments) {
    Builder b;
    segments = std::max(segments, 3);
    const glm::vec3 n(0.0f, 0.0f, -1.0f);
    // The centre, a ring still nearly opaque, and the rim where it is gone: a soft edge with no
    // texture to sample.
    const auto centre = b.Vertex({0.0f, 0.0f, 0.0f}, n, {1, 1, 1, 1});
    constexpr float INNER = 0.22f;
    constexpr float INNER_ALPHA = 0.75f;
    for (int i = 0; i < segments; ++i) {
        const float a =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec2 d(std::cos(a), std::sin(a));
        b.Vertex({d.x * INNER, d.y * INNER, 0.0f}, n, {1, 1, 1, INNER_ALPHA});
        b.Vertex({d.x * 0.5f, d.y * 0.5f, 0.0f}, n, {1, 1, 1, 0});
    }
    for (int i = 0; i < segments; ++i) {
        const auto inner = centre + 1 + 2 * static_cast<std::uint32_t>(i);
        const auto next = centre + 1 + 2 * static_cast<std::uint32_t>((i + 1) % segments);
        b.Triangle(centre, inner, next);
        b.Triangle(inner, inner + 1, next + 1);
        b.Triangle(inner, next + 1, next);
    }
    return b.Finish("SoftDisc");
}

MeshRef MakeSpikedBall() {
    Builder b;
    b.Sphere(glm::mat4(1.0f), 0.36f, 20, 14, WHITE);
    // Spikes on the twelve corners of an icosahedron and the twenty centres of its faces.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    const std::vector<glm::vec3> corners = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                            {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                            {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const glm::vec4 steel{0.72f, 0.72f, 0.75f, 1.0f};
    for (const auto& c : corners) {
        const glm::vec3 d = glm::normalize(c);
        b.Cone(Along(d * 0.33f, d), 0.09f, 0.2f, 10, steel);
    }
    return b.Finish("SpikedBall");
}

MeshRef MakeDie() {
    Builder b;
    b.Box(At(glm::vec3(0.0f), glm::vec3(0.86f)), WHITE);
    const glm::vec4 pip{0.12f, 0.12f, 0.14f, 1.0f};
    // Pip positions on a 3 x 3 grid per face value; opposite faces add up to seven.
    const std::array<std::vector<glm::vec2>, 6> faces = {{
        {{0, 0}},
        {{-1, -1}, {1, 1}},
        {{-1, -1}, {0, 0}, {1, 1}},
        {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
        {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
        {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}},
    }};
    const std::array<glm::vec3, 6> normals = {
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}}};
    for (int f = 0; f < 6; ++f) {
        const glm::vec3 n = normals[f];
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        for (const auto& p : faces[f]) {
            const glm::vec3 center = n * 0.43f + (u * p.x + v * p.y) * 0.22f;
            glm::mat4 m = Along(center, n);
            b.Cylinder(glm::scale(m, glm::vec3(1.0f)), 0.075f, 0.02f, 12, pip);
        }
    }
    return b.Finish("Die");
}

MeshRef MakeWeight() {
    Builder b;
    // A squat, tapering block with a ring handle on top, like a cartoon "ton" weight.
    b.Lathe(glm::mat4(1.0f), {{0.0f, -0.4f}, {0.5f, -0.4f}, {0.34f, 0.22f}, {0.0f, 0.22f}}, 4, WHITE, false);
    const glm::vec4 iron{0.55f, 0.55f, 0.58f, 1.0f};
    b.Torus(Along({0.0f, 0.32f, 0.0f}, {0.0f, 0.0f, 1.0f}), 0.14f, 0.045f, 20, 8, iron);
    return b.Finish("Weight");
}

MeshRef MakeBomb() {
    Builder b;
    const glm::vec4 body{0.16f, 0.16f, 0.19f, 1.0f};
    const glm::vec4 cap{0.5f, 0.5f, 0.52f, 1.0f};
    const glm::vec4 fuse{0.85f, 0.75f, 0.55f, 1.0f};
    const glm::vec4 spark{1.0f, 0.6f, 0.1f, 1.0f};
    b.Sphere(At({0.0f, -0.05f, 0.0f}), 0.42f, 22, 16, body);
    b.Cylinder(At({0.0f, 0.4f, 0.0f}), 0.12f, 0.1f, 16, cap);
    b.Cylinder(Along({0.03f, 0.5f, 0.0f}, {0.3f, 1.0f, 0.0f}), 0.025f, 0.16f, 8, fuse);
    b.Sphere(At({0.08f, 0.6f, 0.0f}), 0.05f, 8, 6, spark);
    return b.Finish("Bomb");
}

MeshRef MakeSpinningTop() {
    Builder b;
    const glm::vec4 band{0.7f, 0.7f, 0.72f, 1.0f};
    // Tip at the bottom, widest just above the middle, a short stem on top.
    b.Lathe(glm::mat4(1.0f),
            {{0.0f, -0.5f}, {0.12f, -0.35f}, {0.48f, 0.0f}, {0.5f, 0.06f}, {0.3f, 0.2f}, {0.0f, 0.22f}}, 24,
            WHITE, false);
    b.Torus(At({0.0f, 0.03f, 0.0f}), 0.49f, 0.03f, 24, 6, band);
    b.Cylinder(At({0.0f, 0.32f, 0.0f}), 0.05f, 0.22f, 10, band);
    return b.Finish("SpinningTop");
}

MeshRef MakeChainBall() {
    Builder b;
    const glm::vec4 iron{0.6f, 0.6f, 0.63f, 1.0f};
    b.Sphere(At({0.0f, -0.08f, 0.0f}), 0.4f, 22, 16, WHITE);
    // An eye on top and two links of chain, each turned a quarter to the last.
    b.Torus(Along({0.0f, 0.36f, 0.0f}, {0, 0, 1}), 0.07f, 0.025f, 14, 6, iron);
    b.Torus(Along({0.0f, 0.47f, 0.0f}, {1, 0, 0}), 0.07f, 0.025f, 14, 6, iron);
    b.Torus(Along({0.0f, 0.58f, 0.0f}, {0, 0, 1}), 0.07f, 0.025f, 14, 6, iron);
    return b.Finish("ChainBall");
}

} // namespace engine::meshes
