/*
 * Repaints the listed piece renderers of a preview with one material chosen by index.
 */
#include "game/entities/blocks/DecoyMaterialChanger.h"

#include <stdexcept>
#include <string>

#include "engine/render/MeshRenderer.h"

namespace game {

void DecoyMaterialChanger::SetDecoyMaterial(int materialIndex) {
    // The sign is tested first, because a negative index cast to std::size_t would become a huge
    // one.
    if (materialIndex < 0 ||
        static_cast<std::size_t>(materialIndex) >= decoyBreakableObjectMaterials.size()) {
        throw std::out_of_range("DecoyMaterialChanger: no material " + std::to_string(materialIndex) +
                                " of " + std::to_string(decoyBreakableObjectMaterials.size()));
    }
    const engine::MaterialRef& material =
        decoyBreakableObjectMaterials[static_cast<std::size_t>(materialIndex)];
    for (engine::MeshRenderer* renderer : pieceMeshRenderers) {
        // The new list is as long as the old, so each renderer keeps its number of slots.
        renderer->SetMaterials(std::vector<engine::MaterialRef>(renderer->GetMaterials().size(), material));
    }
}

} // namespace game
