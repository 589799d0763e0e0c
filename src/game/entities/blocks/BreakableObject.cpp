/*
 * Keeps count of the pieces that have come off an object and sets the materials of its pieces.
 * FreePiece hands a piece over to the physics and calls Damage, which updates the percentage that
 * GetDamageTaken reports.
 */
#include "game/entities/blocks/BreakableObject.h"

#include <stdexcept>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "utils/LayerNames.h"

namespace game {

// Without a setting the trigger value stays as it was.
void BreakableObject::Awake() {
    if (setting != nullptr) {
        _triggerDamageTaken = setting->triggerDamageTaken;
    }
}

// With 8 pieces, the first one freed leaves a robustness of 87.5 and a damage of 12.5. totalPiece
// is the divisor, so it must be set before the first call.
void BreakableObject::Damage() {
    activePiece += 1.0f;
    _currentRobustness = (totalPiece - activePiece) / totalPiece * 100.0f;
    _damageTaken = 100.0f - _currentRobustness;
}

// Each call counts as one more lost piece, so it must run once per piece. Clearing the velocities
// lets the piece start from rest when its constraints go.
void BreakableObject::FreePiece(engine::Rigidbody& piece) {
    piece.GetSceneObject().SetLayer(utils::LayerNames::ACTİVE_PİECES_INT);
    piece.SetVelocity(glm::vec3(0.0f));
    piece.SetAngularVelocity(glm::vec3(0.0f));
    piece.SetConstraints(engine::RigidbodyConstraints::None);
    Damage();
}

void BreakableObject::HideSolidMesh() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        renderer->SetEnabled(false);
    }
}

// Drops the fraction, so 12.5 gives 12. Anything below 1 is reported as 1, even before the first
// piece is lost.
int BreakableObject::GetDamageTaken() const {
    const int whole = static_cast<int>(_damageTaken);
    return whole == 0 ? 1 : whole;
}

void BreakableObject::SetObjectMaterial(int materialIndex) {
    // The sign is tested first, as a negative index would turn into a huge one in the cast.
    if (materialIndex < 0 || static_cast<std::size_t>(materialIndex) >= breakableObjectMaterials.size()) {
        throw std::out_of_range("BreakableObject '" + GetSceneObject().GetName() + "': no material " +
                                std::to_string(materialIndex) + " of " +
                                std::to_string(breakableObjectMaterials.size()));
    }
    const auto type = static_cast<std::size_t>(materialIndex);
    const engine::MaterialRef& material = breakableObjectMaterials[type];
    for (std::size_t i = 0; i < pieceMeshRenderers.size(); ++i) {
        // Shade 0 or a missing entry means plain, and shade k uses shadedMaterials[k - 1]. A shade
        // without a material for this type falls back to the plain one.
        const std::size_t shade = i < pieceShades.size() ? pieceShades[i] : 0;
        const bool shaded =
            shade > 0 && shade <= shadedMaterials.size() && type < shadedMaterials[shade - 1].size();
        SetPieceMaterial(shaded ? shadedMaterials[shade - 1][type] : material, *pieceMeshRenderers[i]);
    }
}

void BreakableObject::SetPieceMaterial(const engine::MaterialRef& material,
                                       engine::MeshRenderer& pieceRenderer) {
    // Fills every slot the renderer has, so their number stays the same.
    pieceRenderer.SetMaterials(
        std::vector<engine::MaterialRef>(pieceRenderer.GetMaterials().size(), material));
}

} // namespace game
