#pragma once
// Draws its object's MeshFilter mesh with a list of materials: material i shades sub-mesh i, and
// materials past the last sub-mesh draw the last one again. Renderers with the same mesh and
// material are drawn together in one instanced call.

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Material.h"
#include "engine/render/PieceOcclusion.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter;
class Renderer;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialRef material) { _materials.push_back(std::move(material)); }
    explicit MeshRenderer(std::vector<MaterialRef> materials) : _materials(std::move(materials)) {}
    ~MeshRenderer() override;
    MeshRenderer(const MeshRenderer&) = delete;
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    [[nodiscard]] const std::vector<MaterialRef>& GetMaterials() const { return _materials; }
    void SetMaterials(std::vector<MaterialRef> materials) { _materials = std::move(materials); }
    // The first material, or null.
    [[nodiscard]] const MaterialRef& GetMaterial() const;
    void SetMaterial(MaterialRef material);
    // Throws std::out_of_range naming the renderer's object when `index` is past the list.
    [[nodiscard]] const MaterialRef& GetMaterial(std::size_t index) const;
    void SetMaterial(std::size_t index, MaterialRef material);

    // The occlusion of a piece held in a block's grid (PieceOcclusion::FromGrid). It holds while
    // the piece stays where it was when first drawn (in its parent's space); once it moves (freed)
    // it is dropped for good.
    void SetOcclusion(const PieceOcclusion::Packed& occlusion) { _occlusion = occlusion; }
    [[nodiscard]] const PieceOcclusion::Packed& GetOcclusion() const { return _occlusion; }

    // The first MeshFilter on the object; found once and kept until that filter goes.
    [[nodiscard]] MeshFilter* GetMeshFilter() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Renderer;
    friend class MeshFilter;

    void ForgetFilter() const;

    std::vector<MaterialRef> _materials;
    std::size_t _slot = 0; // index in the renderer's list while enabled
    mutable MeshFilter* _filter = nullptr;
    float _shade = 0.5f; // fixed where it is first drawn (InstanceData::shade)
    bool _shaded = false;
    glm::vec3 _origin{0.0f}; // world position where first drawn (InstanceData::origin)
    glm::vec3 _anchor{0.0f}; // local position where first drawn
    PieceOcclusion::Packed _occlusion{0u, 0u};
};

} // namespace engine
