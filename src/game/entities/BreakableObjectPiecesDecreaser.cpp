/*
 * Sorts the renderers under a block into outer and inner ones by colour, then detaches randomly
 * drawn inner ones from their parent. Nothing is destroyed: a caller sees the result by looking at
 * which children the block still has.
 */
#include "game/entities/BreakableObjectPiecesDecreaser.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace game {

namespace {

// Compares colours, not material identity, so a separate material of the same colour also counts.
// Without an outer material nothing is outer and every renderer's object becomes removable.
bool IsOuter(const engine::MeshRenderer& renderer, const engine::MaterialRef& outer) {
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
    // Counts all renderers, outer ones included: 7 give 3 draws. Fewer than 3 objects may leave,
    // since a repeated draw takes nothing more out.
    const std::size_t draws = piecesMeshRenderers.size() / 2;
    for (std::size_t i = 0; i < draws; ++i) {
        if (removableObjects.empty()) {
            continue;
        }
        // From 0 up to the last index, excluded; with one entry, that entry.
        std::size_t index = 0;
        if (removableObjects.size() > 1) {
            std::uniform_int_distribution<std::size_t> pick(0, removableObjects.size() - 2);
            index = pick(random);
        }
        removableObjects[index]->GetTransform().SetParent(nullptr);
    }
}

} // namespace game
