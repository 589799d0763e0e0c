#include "engine/render/Mesh.h"

#include <atomic>
#include <stdexcept>
#include <utility>

#include <glm/common.hpp>

namespace engine {

namespace {
// Ids only need to be unique; a counter shared by every engine in the process keeps them so even
// when tests run several engines one after the other.
std::atomic<std::uint64_t> nextMeshId{1};
} // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices,
           std::vector<SubMesh> subMeshes)
    : _name(std::move(name)), _vertices(std::move(vertices)), _indices(std::move(indices)),
      _subMeshes(std::move(subMeshes)), _id(nextMeshId++) {
    if (_indices.size() % 3 != 0) {
        throw std::invalid_argument("mesh " + _name + ": index count is not a multiple of 3");
    }
    for (std::uint32_t index : _indices) {
        if (index >= _vertices.size()) {
            throw std::invalid_argument("mesh " + _name + ": index past the vertices");
        }
    }
    if (_subMeshes.empty()) {
        _subMeshes.push_back({0, static_cast<std::uint32_t>(_indices.size())});
    }
    for (const auto& sub : _subMeshes) {
        if (static_cast<std::size_t>(sub.firstIndex) + sub.indexCount > _indices.size()) {
            throw std::invalid_argument("mesh " + _name + ": sub-mesh past the indices");
        }
    }
    if (!_vertices.empty()) {
        _bounds = {_vertices[0].position, _vertices[0].position};
        for (const auto& v : _vertices) {
            _bounds.min = glm::min(_bounds.min, v.position);
            _bounds.max = glm::max(_bounds.max, v.position);
        }
    }
}

} // namespace engine
