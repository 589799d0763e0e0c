/*
 * Builds a preview for each coming level that has a marker. PlaceDecoy finds the level's template,
 * copies it under an inactive holder, strips the copy of its game behaviour, paints it and only
 * then activates the holder. The holders are collected in a list that other components read
 * through GetDecoys to show or hide previews.
 */
#include "game/entities/blocks/NextFallObjectDecoyPlacer.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/DecoyMaterialChanger.h"
#include "utils/LayerNames.h"

namespace game {

namespace {

// A preview is only to be seen: no taps, balls or physics may reach its blocks or pieces.
void MakeScenery(engine::SceneObject& root) {
    // The searches pass true to reach inactive objects as well, which matters here because the
    // copy still hangs under an inactive holder.
    for (engine::Collider* collider : root.GetComponentsInChildren<engine::Collider>(true)) {
        collider->SetEnabled(false);
    }
    for (engine::Rigidbody* body : root.GetComponentsInChildren<engine::Rigidbody>(true)) {
        body->SetEnabled(false);
    }
    for (BreakableObject* block : root.GetComponentsInChildren<BreakableObject>(true)) {
        block->GetSceneObject().SetLayer(utils::LayerNames::DEFAULT_INT);
    }
}

// Block sets carry their materials per material type on their blocks; a preview made from one gets
// a changer from its first block.
void AddMaterialChanger(engine::SceneObject& root) {
    // A copy without blocks gets no changer and keeps the materials of its template.
    const auto blocks = root.GetComponentsInChildren<BreakableObject>(true);
    if (blocks.empty()) {
        return;
    }
    auto& changer = root.AddComponent<DecoyMaterialChanger>();
    changer.decoyBreakableObjectMaterials = blocks.front()->breakableObjectMaterials;
    // The pieces of all blocks go into one changer, so a single SetDecoyMaterial call paints the
    // whole preview.
    for (BreakableObject* block : blocks) {
        const auto& renderers = block->GetPieceMeshRenderers();
        changer.pieceMeshRenderers.insert(changer.pieceMeshRenderers.end(), renderers.begin(),
                                          renderers.end());
    }
}

} // namespace

void NextFallObjectDecoyPlacer::Inject(engine::Injector& in) {
    _container = &in.GetContainer();
}

// Each call adds to the previews already placed; none are removed. If a level fails, the previews
// of the levels before it stay.
void NextFallObjectDecoyPlacer::PlaceDecoy(std::span<const Level> decoyLevel) {
    engine::Engine& engine = GetEngine();
    // Stops at the shorter of the two lists: five levels and three markers give three previews.
    for (std::size_t i = 0; i < decoyLevel.size() && i < referenceDecoyTransforms.size(); ++i) {
        const Level& level = decoyLevel[i];
        const engine::ObjectTemplate* decoy = engine.GetResources().FindTemplate(level.decoyBreakableObjects);
        // Checked before the holder is created, so a missing template leaves no empty holder in
        // the scene.
        if (decoy == nullptr) {
            throw std::runtime_error("NextFallObjectDecoyPlacer: the preview '" +
                                     level.decoyBreakableObjects + "' is not a registered template");
        }
        // Built under an inactive holder, so that its colliders never join the physics.
        engine::SceneObject& holder = engine.CreateObject("Decoy", &GetTransform());
        holder.SetActive(false);
        // The container builds the copy once Inject has supplied one; otherwise the engine does it
        // directly.
        engine::SceneObject& copy = _container != nullptr
                                        ? _container->InstantiateTemplate(*decoy, &holder.GetTransform())
                                        : engine.Instantiate(*decoy, &holder.GetTransform());
        MakeScenery(copy);
        // A template that brings its own changer keeps it, with its own materials.
        if (copy.GetComponentsInChildren<DecoyMaterialChanger>(true).empty()) {
            AddMaterialChanger(copy);
        }
        holder.GetTransform().SetPosition(referenceDecoyTransforms[i]->GetPosition());
        // Searched again, because AddMaterialChanger may just have added one.
        for (DecoyMaterialChanger* changer : copy.GetComponentsInChildren<DecoyMaterialChanger>(true)) {
            changer->SetDecoyMaterial(static_cast<int>(level.materialType));
        }
        // Activated last, when colliders and bodies are already disabled and the paint is on.
        holder.SetActive(true);
        // The holder is recorded, not the copy, so hiding a preview leaves the active states
        // inside the copy untouched.
        _decoys.push_back(&holder);
    }
}

glm::vec3 NextFallObjectDecoyPlacer::GetFirstDecoyTransform() const {
    if (referenceDecoyTransforms.empty() || referenceDecoyTransforms.front() == nullptr) {
        throw std::logic_error("NextFallObjectDecoyPlacer: no preview marker");
    }
    return referenceDecoyTransforms.front()->GetPosition();
}

} // namespace game
