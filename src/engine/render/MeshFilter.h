#pragma once
// Holds the mesh of its object; a MeshRenderer on the same object draws it.

#include <utility>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer;

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(MeshRef mesh) : _mesh(std::move(mesh)) {}
    ~MeshFilter() override;

    [[nodiscard]] const MeshRef& GetMesh() const { return _mesh; }
    void SetMesh(MeshRef mesh) { _mesh = std::move(mesh); }

private:
    friend class MeshRenderer;
    MeshRef _mesh;
    // The renderers that keep a pointer to this filter; told when it goes.
    std::vector<MeshRenderer*> _renderers;
};

} // namespace engine
