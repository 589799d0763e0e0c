/*
 * Makes ready-to-share meshes by filling a fresh MeshBuilder and returning what it builds as a
 * pointer to const. The box, sphere, cylinder and plane use the builder's shapes, while the fog
 * plane and soft disc place vertices by hand to vary the alpha. Marks such as closed or box have
 * to be set before the return, while the mesh is still mutable.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/MeshBuilder.h"

namespace engine::meshes {

namespace {

const glm::vec4 WHITE{1.0f};

} // namespace

MeshRef MakeBox(const glm::vec3& size) {
    MeshBuilder b;
    b.Box(MeshBuilder::At(glm::vec3(0.0f), size), WHITE);
    auto mesh = b.Build("Box");
    mesh->MarkClosed();
    mesh->MarkBox();
    return mesh;
}

// Counts too small for the builder are raised to its minimum, so they give a coarse sphere instead
// of an exception.
MeshRef MakeSphere(float radius, int segments, int rings) {
    MeshBuilder b;
    b.Sphere(glm::mat4(1.0f), radius, std::max(segments, 3), std::max(rings, 2), WHITE);
    return b.Build("Sphere");
}

MeshRef MakeCylinder(float radius, float height, int segments) {
    MeshBuilder b;
    b.Cylinder(glm::mat4(1.0f), radius, height, std::max(segments, 3), WHITE);
    return b.Build("Cylinder");
}

// With two materials the squares coincide and own 4 vertices each, giving the index ranges {0, 6}
// and {6, 6}.
MeshRef MakePlane(float size, bool twoMaterials) {
    MeshBuilder b;
    const float h = size / 2.0f;
    const int parts = twoMaterials ? 2 : 1;
    for (int i = 0; i < parts; ++i) {
        b.Quad({-h, 0.0f, h}, {h, 0.0f, h}, {h, 0.0f, -h}, {-h, 0.0f, -h}, WHITE);
        if (twoMaterials) {
            b.EndSubMesh();
        }
    }
    return b.Build("Plane");
}

MeshRef MakeFogPlane(float width, float height) {
    MeshBuilder b;
    const float w = width / 2.0f;
    const glm::vec3 n(0.0f, 0.0f, -1.0f);
    const auto i = b.Vertex({-w, 0.0f, 0.0f}, n, {1, 1, 1, 1});
    b.Vertex({w, 0.0f, 0.0f}, n, {1, 1, 1, 1});
    b.Vertex({w, height, 0.0f}, n, {1, 1, 1, 0});
    b.Vertex({-w, height, 0.0f}, n, {1, 1, 1, 0});
    // The corners run counter-clockwise seen from +z, so the triangles take them in reverse to
    // face -z like the normal.
    b.Triangle(i, i + 2, i + 1);
    b.Triangle(i, i + 3, i + 2);
    return b.Build("FogPlane");
}

MeshRef MakeSoftDisc(int segments) {
    MeshBuilder b;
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
        // Between ring and rim the alpha falls in a straight line: along a spoke at radius 0.36,
        // halfway, it is 0.375.
        b.Vertex({d.x * 0.5f, d.y * 0.5f, 0.0f}, n, {1, 1, 1, 0});
    }
    for (int i = 0; i < segments; ++i) {
        const auto inner = centre + 1 + 2 * static_cast<std::uint32_t>(i);
        // Each spoke adds two vertices, inner then rim, after the centre. The remainder joins the
        // last spoke to the first: with 12 segments, i = 11 has inner at centre + 23 and next at
        // centre + 1.
        const auto next = centre + 1 + 2 * static_cast<std::uint32_t>((i + 1) % segments);
        b.Triangle(centre, inner, next);
        b.Triangle(inner, inner + 1, next + 1);
        b.Triangle(inner, next + 1, next);
    }
    return b.Build("SoftDisc");
}

} // namespace engine::meshes
