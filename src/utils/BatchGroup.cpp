/*
 * Merges the meshes below an object into one child mesh per material, to be drawn in place of the
 * originals. A first pass walks the active renderers, moves their vertices into the root's space,
 * collects them by material and disables each source renderer. A second pass builds the children
 * from the collected data. Since merged sources are disabled and earlier results are skipped, a
 * repeated call takes in only what has become drawable since.
 */
#include "utils/BatchGroup.h"

#include <map>
#include <memory>
#include <vector>

#include <glm/matrix.hpp>

#include "engine/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace utils {

namespace {

constexpr const char* COMBINED_NAME = "Combined Mesh";

struct Gathered {
    std::vector<engine::MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

} // namespace

void BatchGroup::Awake() {
    if (_startOnInit) {
        Combine();
    }
}

std::size_t BatchGroup::Combine() {
    engine::SceneObject& root = GetSceneObject();
    // Vertices are stored relative to the root, so the merged children follow it when it moves.
    const glm::mat4 toRoot = root.GetTransform().GetWorldToLocalMatrix();
    // Materials in the order first met, so the merged children come out the same every time.
    std::vector<engine::MaterialRef> order;
    // Sorted by pointer value, which can differ between runs, so this map serves for lookup and
    // the list above sets the output order.
    std::map<const engine::Material*, Gathered> byMaterial;
    std::size_t merged = 0;
    for (engine::MeshFilter* filter : root.GetComponentsInChildren<engine::MeshFilter>()) {
        engine::SceneObject& object = filter->GetSceneObject();
        // Both name and direct parent are tested, so a deeper object with the same name is still
        // merged.
        if (object.GetName() == COMBINED_NAME && object.GetTransform().GetParent() == &root.GetTransform()) {
            continue; // already the result of an earlier Combine
        }
        auto* renderer = object.GetComponent<engine::MeshRenderer>();
        const engine::MeshRef& mesh = filter->GetMesh();
        if (renderer == nullptr || !renderer->IsActiveAndEnabled() || !mesh) {
            continue;
        }
        const glm::mat4 place = toRoot * object.GetTransform().GetLocalToWorldMatrix();
        // The inverse transpose keeps normals perpendicular to their surfaces under uneven scale:
        // a scale of (2, 1, 1) acts on normals as (0.5, 1, 1).
        const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place)));
        const auto& subs = mesh->GetSubMeshes();
        const auto& materials = renderer->GetMaterials();
        for (std::size_t i = 0; i < materials.size(); ++i) {
            if (!materials[i]) {
                continue;
            }
            if (byMaterial.find(materials[i].get()) == byMaterial.end()) {
                order.push_back(materials[i]);
            }
            Gathered& g = byMaterial[materials[i].get()];
            // Materials beyond the last sub-mesh reuse that one: with three materials and two
            // sub-meshes, the third draws sub-mesh 1 again.
            const engine::SubMesh& sub = subs[std::min(i, subs.size() - 1)];
            const auto base = static_cast<std::uint32_t>(g.vertices.size());
            // Copies only the vertices this sub-mesh uses, renumbered.
            std::map<std::uint32_t, std::uint32_t> renumber;
            for (std::uint32_t k = 0; k < sub.indexCount; ++k) {
                const std::uint32_t index = mesh->GetIndices()[sub.firstIndex + k];
                // The next free number is offered, but an index already seen keeps its first one.
                // With base 10, the indices 7, 9, 7 become 10, 11, 10, and two vertices are
                // copied.
                auto [it, added] =
                    renumber.emplace(index, base + static_cast<std::uint32_t>(renumber.size()));
                if (added) {
                    engine::MeshVertex v = mesh->GetVertices()[index];
                    v.position = glm::vec3(place * glm::vec4(v.position, 1.0f));
                    const glm::vec3 n = turn * v.normal;
                    // A zero normal cannot be normalized without dividing by zero, so it is kept
                    // as it was.
                    v.normal = glm::length(n) > 0.0f ? glm::normalize(n) : v.normal;
                    g.vertices.push_back(v);
                }
                g.indices.push_back(it->second);
            }
        }
        // The source would otherwise be drawn along with its merged copy. Only the renderer is
        // switched off; the object stays active.
        renderer->SetEnabled(false);
        ++merged;
    }
    for (const auto& material : order) {
        Gathered& g = byMaterial[material.get()];
        // Children are created after the gathering loop, so they never enter the set it walks.
        auto& child = GetEngine().CreateObject(COMBINED_NAME, &root.GetTransform());
        child.SetLayer(root.GetLayer());
        child.AddComponent<engine::MeshFilter>(
            std::make_shared<engine::Mesh>(std::string(COMBINED_NAME) + " (" + material->GetName() + ")",
                                           std::move(g.vertices), std::move(g.indices)));
        child.AddComponent<engine::MeshRenderer>(material);
    }
    // Counts the source renderers taken in, not the children made: five objects sharing one
    // material return 5 and yield one child.
    return merged;
}

} // namespace utils
