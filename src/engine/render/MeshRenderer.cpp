/*
 * Holds an object's material list, registers with the Renderer while enabled, and caches the
 * object's MeshFilter. The cache is linked both ways: _filter here, and this renderer in the
 * filter's _renderers. Whichever side is destroyed first undoes the link, so the two must change
 * together.
 */
#include "engine/render/MeshRenderer.h"

#include <stdexcept>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
// Lets GetMaterial() return a reference to a null material when the list is empty.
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
        // Slots skipped over are left null: setting index 2 on an empty list leaves 0 and 1
        // without a material. Growing may also move the list, ending references got from
        // GetMaterial.
        _materials.resize(index + 1);
    }
    _materials[index] = std::move(material);
}

MeshRenderer::~MeshRenderer() {
    ForgetFilter();
}

void MeshRenderer::ForgetFilter() const {
    if (_filter != nullptr) {
        std::erase(_filter->_renderers, this);
        _filter = nullptr;
    }
}

MeshFilter* MeshRenderer::GetMeshFilter() const {
    // The renderer asks every frame; a scan of the object's components with a dynamic cast each
    // costs more than the rest of its batching.
    if (_filter != nullptr && !_filter->IsDestroyed()) {
        return _filter;
    }
    // A destroyed filter may still list this renderer, so unlink before looking for another.
    ForgetFilter();
    if (MeshFilter* found = GetComponent<MeshFilter>()) {
        _filter = found;
        // Registered so that the filter's destructor can clear _filter.
        found->_renderers.push_back(const_cast<MeshRenderer*>(this));
    }
    return _filter;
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
