/*
 * Builds six ball shapes out of simple solids such as spheres, cones, tori and turned profiles.
 * Each function fills a MeshBuilder of its own, placing its parts by matrices, and Build turns
 * them into one named mesh. No changing state is shared, so call order does not matter. Parts are
 * fitted to their neighbours by plain numbers, so resizing one can mean moving the next.
 */
#include "game/entities/ball/BallMeshes.h"

#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshBuilder.h"

namespace game {

namespace {

using engine::MeshBuilder;

const glm::vec4 WHITE{1.0f};

} // namespace

engine::MeshRef MakeSpikedBall() {
    MeshBuilder b;
    b.Sphere(glm::mat4(1.0f), 0.36f, 20, 14, WHITE);
    // Spikes on the twelve corners of an icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    const std::vector<glm::vec3> corners = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                            {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                            {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const glm::vec4 steel{0.72f, 0.72f, 0.75f, 1.0f};
    for (const auto& c : corners) {
        // The unit vector gives both the spike's direction and, times 0.33, its place just under
        // the sphere's 0.36 surface. Unnormalised, a corner is about 1.9 long and would put the
        // spike at 0.63, clear of the ball.
        const glm::vec3 d = glm::normalize(c);
        b.Cone(MeshBuilder::Along(d * 0.33f, d), 0.09f, 0.2f, 10, steel);
    }
    return b.Build("SpikedBall");
}

engine::MeshRef MakeDie() {
    MeshBuilder b;
    b.Box(MeshBuilder::At(glm::vec3(0.0f), glm::vec3(0.86f)), WHITE);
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
    // Entries f and 5 - f point opposite ways, and face f carries f + 1 pips: one on top, six
    // below. Reordering either list alone breaks the sum of seven.
    const std::array<glm::vec3, 6> normals = {
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}}};
    for (int f = 0; f < 6; ++f) {
        const glm::vec3 n = normals[f];
        // u has to be perpendicular to n, or the cross product would not span the face; the top
        // and bottom therefore take x instead of y.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        for (const auto& p : faces[f]) {
            const glm::vec3 center = n * 0.43f + (u * p.x + v * p.y) * 0.22f;
            glm::mat4 m = MeshBuilder::Along(center, n);
            b.Cylinder(glm::scale(m, glm::vec3(1.0f)), 0.075f, 0.02f, 12, pip);
        }
    }
    return b.Build("Die");
}

// Four lathe steps make the turned profile a square block: the 0.5 radius reaches the corners, so
// the base sides are about 0.71 long.
engine::MeshRef MakeWeight() {
    MeshBuilder b;
    // A squat, tapering block with a ring handle on top, like a cartoon "ton" weight.
    b.Lathe(glm::mat4(1.0f), {{0.0f, -0.4f}, {0.5f, -0.4f}, {0.34f, 0.22f}, {0.0f, 0.22f}}, 4, WHITE, false);
    const glm::vec4 iron{0.55f, 0.55f, 0.58f, 1.0f};
    b.Torus(MeshBuilder::Along({0.0f, 0.32f, 0.0f}, {0.0f, 0.0f, 1.0f}), 0.14f, 0.045f, 20, 8, iron);
    return b.Build("Weight");
}

engine::MeshRef MakeBomb() {
    MeshBuilder b;
    const glm::vec4 body{0.16f, 0.16f, 0.19f, 1.0f};
    const glm::vec4 cap{0.5f, 0.5f, 0.52f, 1.0f};
    const glm::vec4 fuse{0.85f, 0.75f, 0.55f, 1.0f};
    const glm::vec4 spark{1.0f, 0.6f, 0.1f, 1.0f};
    b.Sphere(MeshBuilder::At({0.0f, -0.05f, 0.0f}), 0.42f, 22, 16, body);
    b.Cylinder(MeshBuilder::At({0.0f, 0.4f, 0.0f}), 0.12f, 0.1f, 16, cap);
    b.Cylinder(MeshBuilder::Along({0.03f, 0.5f, 0.0f}, {0.3f, 1.0f, 0.0f}), 0.025f, 0.16f, 8, fuse);
    b.Sphere(MeshBuilder::At({0.08f, 0.6f, 0.0f}), 0.05f, 8, 6, spark);
    return b.Build("Bomb");
}

engine::MeshRef MakeSpinningTop() {
    MeshBuilder b;
    const glm::vec4 band{0.7f, 0.7f, 0.72f, 1.0f};
    // Tip at the bottom, widest just above the middle, a short stem on top.
    b.Lathe(glm::mat4(1.0f),
            {{0.0f, -0.5f}, {0.12f, -0.35f}, {0.48f, 0.0f}, {0.5f, 0.06f}, {0.3f, 0.2f}, {0.0f, 0.22f}}, 24,
            WHITE, false);
    // The radius follows the profile: halfway between its points (0.48, 0.0) and (0.5, 0.06) it is
    // 0.49 at height 0.03.
    b.Torus(MeshBuilder::At({0.0f, 0.03f, 0.0f}), 0.49f, 0.03f, 24, 6, band);
    b.Cylinder(MeshBuilder::At({0.0f, 0.32f, 0.0f}), 0.05f, 0.22f, 10, band);
    return b.Build("SpinningTop");
}

engine::MeshRef MakeChainBall() {
    MeshBuilder b;
    const glm::vec4 iron{0.6f, 0.6f, 0.63f, 1.0f};
    b.Sphere(MeshBuilder::At({0.0f, -0.08f, 0.0f}), 0.4f, 22, 16, WHITE);
    // An eye on top and two links of chain, each turned a quarter to the last.
    b.Torus(MeshBuilder::Along({0.0f, 0.36f, 0.0f}, {0, 0, 1}), 0.07f, 0.025f, 14, 6, iron);
    // Links sit 0.11 apart, less than the 0.14 across a ring's centre line, so each passes through
    // the one below.
    b.Torus(MeshBuilder::Along({0.0f, 0.47f, 0.0f}, {1, 0, 0}), 0.07f, 0.025f, 14, 6, iron);
    b.Torus(MeshBuilder::Along({0.0f, 0.58f, 0.0f}, {0, 0, 1}), 0.07f, 0.025f, 14, 6, iron);
    return b.Build("ChainBall");
}

} // namespace game
