#include "engine/render/MeshRenderer.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
const MaterialRef NO_MATERIAL;
} // namespace

const MaterialRef& MeshRenderer::GetMaterial() const {
    return _materials.empty() ? NO_MATERIAL : _materials[0];
}

void MeshRenderer::SetMaterial(MaterialRef material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
    } else {
        _materials[0] = std::move(material);
    }
}

const MaterialRef& MeshRenderer::GetMaterial(std::size_t index) const {
    if (index >= _materials.size()) {
        throw std::out_of_range("MeshRenderer on " + GetSceneObject().GetName() + " has no material " +
                                std::to_string(index) + " (it has " + std::to_string(_materials.size()) +
                                ")");
    }
    return _materials[index];
}

void MeshRenderer::SetMaterial(std::size_t index, MaterialRef material) {
    if (index >= _materials.size()) {
        _materials.resize(index + 1);
    }
    _materials[index] = std::move(material);
}

MeshFilter* MeshRenderer::GetMeshFilter() const {
    return GetComponent<MeshFilter>();
}

void MeshRenderer::OnEnable() {
    if (auto* renderer = GetEngine().GetSystem<Renderer>()) {
        renderer->Add(*this);
    }
}

void MeshRenderer::OnDisable() {
    if (auto* renderer = GetEngine().GetSystem<Renderer>()) {
        renderer->Remove(*this);
    }
}

} // namespace engine
