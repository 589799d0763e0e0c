#pragma once
// Triangle meshes: positions, normals and vertex colours (white unless a shape paints its parts),
// split into sub-meshes that a renderer's material list colours one by one. Meshes are immutable
// once built and shared: every piece of a block set points at the same cube, which is what lets
// the renderer draw them together.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    [[nodiscard]] glm::vec3 Size() const { return max - min; }
    [[nodiscard]] glm::vec3 Center() const { return (min + max) * 0.5f; }
    // Corner i of 8: bit 0 picks max.x, bit 1 max.y, bit 2 max.z.
    [[nodiscard]] glm::vec3 Corner(int i) const {
        return {(i & 1) != 0 ? max.x : min.x, (i & 2) != 0 ? max.y : min.y, (i & 4) != 0 ? max.z : min.z};
    }
};

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
};

struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class Mesh {
public:
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices,
         std::vector<SubMesh> subMeshes = {});

    [[nodiscard]] const std::string& GetName() const { return _name; }
    [[nodiscard]] const std::vector<MeshVertex>& GetVertices() const { return _vertices; }
    [[nodiscard]] const std::vector<std::uint32_t>& GetIndices() const { return _indices; }
    // At least one; a mesh built without any has one covering every index.
    [[nodiscard]] const std::vector<SubMesh>& GetSubMeshes() const { return _subMeshes; }
    [[nodiscard]] const Bounds& GetBounds() const { return _bounds; }
    // Unique per mesh for the life of the program (GPU buffers are cached by it).
    [[nodiscard]] std::uint64_t GetId() const { return _id; }
    // A closed mesh whose triangles all wind counter-clockwise seen from outside: its back faces
    // are never seen, so the renderer skips them (half the triangles of thousands of pieces).
    [[nodiscard]] bool IsClosed() const { return _closed; }
    void MarkClosed() { _closed = true; }
    // An axis-aligned box filling its bounds: lit materials darken its edges a little (see
    // Material::EDGE_DARKENING), so that boxes side by side read as separate pieces.
    [[nodiscard]] bool IsBox() const { return _box; }
    void MarkBox() { _box = true; }

private:
    std::string _name;
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<SubMesh> _subMeshes;
    Bounds _bounds;
    std::uint64_t _id = 0;
    bool _closed = false;
    bool _box = false;
};

using MeshRef = std::shared_ptr<const Mesh>;

} // namespace engine
