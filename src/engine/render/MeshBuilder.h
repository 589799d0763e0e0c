#pragma once
// Builds a triangle mesh out of parts: raw vertices and triangles, or whole shapes (quads, boxes,
// surfaces of revolution, spheres, cylinders, cones, tori), each placed by a transform (a quad by its
// corners) and painted one vertex colour.
//
// Winding: every shape's triangles wind counter-clockwise seen from the side its normals face (the
// outside of a closed shape, the front of a quad). Some shapes keep zero-area triangles where a
// band closes at the axis (cap centres, cone tips).
// Normals: a quad and each face of a box give their four vertices the face's normal. A lathe goes
// round the axis smoothly; along its profile, a flat one gives each band between two profile points
// its own normal, so the profile's corners stay sharp (cylinder and cone rims, flat caps), and a
// smooth one gives each profile point the normal across its neighbours, so light rolls over it
// (spheres). A torus is smooth all over. Normals go through the inverse transpose of the placement
// and are normalised, so a part scaled unevenly still lights right; vertices added by hand keep the
// normal given.
// Each shape's triangles refer only to the vertices it added itself.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    // A placement: moved to `position`, then scaled.
    [[nodiscard]] static glm::mat4 At(const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f));
    // A placement that turns +y to `direction` (any length but zero), placed at `position`.
    [[nodiscard]] static glm::mat4 Along(const glm::vec3& position, const glm::vec3& direction);

    // Adds one vertex as given and returns its index.
    std::uint32_t Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec4& color);
    // Adds a triangle of vertices already added; a bad index is refused when the mesh is built.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // A flat quad a-b-c-d, counter-clockwise seen from the front: four vertices, two triangles.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
              const glm::vec4& color);
    // A unit cube centred on the origin, placed by `m`: 24 vertices (four per face), 12 triangles.
    void Box(const glm::mat4& m, const glm::vec4& color);
    // A surface of revolution about y: `profile` holds (radius, height) points from bottom to top,
    // walked with the outside on the right (out along the bottom, up the side, in along the top),
    // turned in `segments` steps (at least 3); four vertices and two triangles per band and step.
    void Lathe(const glm::mat4& m, const std::vector<glm::vec2>& profile, int segments,
               const glm::vec4& color, bool smooth = true);
    // A smooth sphere centred on the origin: `rings` (at least 2) bands from pole to pole.
    void Sphere(const glm::mat4& m, float radius, int segments, int rings, const glm::vec4& color);
    // A capped cylinder along y with sharp rims, from -height/2 to height/2.
    void Cylinder(const glm::mat4& m, float radius, float height, int segments, const glm::vec4& color);
    // A smooth ring about y, in the x-z plane: `sides` (at least 3) steps around the tube.
    void Torus(const glm::mat4& m, float ringRadius, float tubeRadius, int segments, int sides,
               const glm::vec4& color);
    // A cone from a flat base circle at y = 0, with a sharp rim, to a tip at y = length.
    void Cone(const glm::mat4& m, float radius, float length, int segments, const glm::vec4& color);

    // Closes a sub-mesh (one material slot) with the triangles added since the last one.
    void EndSubMesh();
    // The mesh of everything added; the builder is empty afterwards and may build another. Without
    // any EndSubMesh the mesh has one sub-mesh of every triangle; after one, triangles added since
    // the last EndSubMesh make a last sub-mesh of their own. Returned mutable so that the caller
    // may mark it closed or a box before sharing it. Throws std::invalid_argument on a bad index.
    [[nodiscard]] std::shared_ptr<Mesh> Build(std::string name);

private:
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<SubMesh> _subMeshes;
    std::uint32_t _subStart = 0;
};

} // namespace engine
