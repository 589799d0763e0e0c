#pragma once
// Checks over a mesh's triangles, shared by the tests of the meshes the engine and the game build.

#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace testing_support {

// How many triangles from index `firstIndex` on wind against the normals of their vertices: seen
// from the side the normals face they turn clockwise, so culling back faces would hide their front.
// Zero-area triangles (where a band closes at an axis) have no winding and are skipped.
inline int FacesWoundAgainstTheirNormals(const engine::Mesh& mesh, std::size_t firstIndex = 0) {
    const auto& v = mesh.GetVertices();
    const auto& idx = mesh.GetIndices();
    int wrong = 0;
    for (std::size_t t = firstIndex; t + 2 < idx.size(); t += 3) {
        const engine::MeshVertex& a = v[idx[t]];
        const engine::MeshVertex& b = v[idx[t + 1]];
        const engine::MeshVertex& c = v[idx[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-7f) {
            continue;
        }
        if (glm::dot(face, a.normal) <= 0.0f || glm::dot(face, b.normal) <= 0.0f ||
            glm::dot(face, c.normal) <= 0.0f) {
            ++wrong;
        }
    }
    return wrong;
}

} // namespace testing_support
