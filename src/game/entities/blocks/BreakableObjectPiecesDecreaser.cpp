/*
 * Sorts a block's renderers into outer and removable ones by colour, then detaches randomly drawn
 * removable objects from the block.
 */
#include "game/entities/blocks/BreakableObjectPiecesDecreaser.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace game {

namespace {

bool IsOuter(const engine::MeshRenderer& renderer, const engine::MaterialRef& outer) {
    // With no outer material to compare with, every piece counts as removable.
    if (outer == nullptr) {
        return false;
    }
    for (const engine::MaterialRef& material : renderer.GetMaterials()) {
        if (material != nullptr && material->GetColor() == outer->GetColor()) {
            return true;
        }
    }
    return false;
}

} // namespace

void BreakableObjectPiecesDecreaser::DecreasePieces(std::ostream& log, std::mt19937& random) {
    log << "parça düşürmeyi denedim\n";
    piecesMeshRenderers = GetSceneObject().GetComponentsInChildren<engine::MeshRenderer>(true);
    log << "liste doluyor\n";
    for (engine::MeshRenderer* renderer : piecesMeshRenderers) {
        if (!IsOuter(*renderer, cubeOuterMaterial)) {
            removableObjects.push_back(&renderer->GetSceneObject());
        }
    }
    log << "liste yok ediliyor\n";
    // With 27 renderers 13 draws are made. A repeated index detaches the same object again, so
    // fewer than 13 pieces may leave the block.
    DrawRemovablePieces(
        piecesMeshRenderers.size() / 2, removableObjects.size(), random,
        [this](std::size_t index) { removableObjects[index]->GetTransform().SetParent(nullptr); });
}

} // namespace game
