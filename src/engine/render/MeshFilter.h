#pragma once
// Holds the mesh of its object; a MeshRenderer on the same object draws it.

#include <utility>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(MeshRef mesh) : _mesh(std::move(mesh)) {}

    [[nodiscard]] const MeshRef& GetMesh() const { return _mesh; }
    void SetMesh(MeshRef mesh) { _mesh = std::move(mesh); }

private:
    MeshRef _mesh;
};

} // namespace engine
