#pragma once
// Draws its object's MeshFilter mesh with a list of materials: material i shades sub-mesh i, and
// materials past the last sub-mesh draw the last one again. Renderers with the same mesh and
// material are drawn together in one instanced call.

#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter;
class Renderer;
class Transform;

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

    // The first MeshFilter on the object; found once and kept until that filter goes.
    [[nodiscard]] MeshFilter* GetMeshFilter() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Renderer;
    friend class MeshFilter;

    // What the world matrix was built from: the same parent matrix and local placement give the
    // same matrix. Compared bytewise, so it holds no padding.
    struct WorldKey {
        const Transform* parent = nullptr;
        glm::mat4 parentWorld{1.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    static_assert(sizeof(WorldKey) ==
                      sizeof(void*) + sizeof(glm::mat4) + 2 * sizeof(glm::vec3) + sizeof(glm::quat),
                  "the world key is compared bytewise and must hold no padding");

    void ForgetFilter() const;

    std::vector<MaterialRef> _materials;
    std::size_t _slot = 0; // index in the renderer's list while enabled
    mutable MeshFilter* _filter = nullptr;
    WorldKey _worldKey;
    glm::mat4 _world{1.0f};
    bool _worldKnown = false;
    float _shade = 0.5f; // fixed where it is first drawn (InstanceData::shade)
};

} // namespace engine
