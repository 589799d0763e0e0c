/*
 * Hands a held piece's rigid body to the gathering sphere that touches it, with _gatheredBy passed
 * by reference so that Gather can mark the piece as listed.
 */
#include "game/entities/blocks/BreakableObjectPiece.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "game/entities/blocks/BreakableObjectPiecesActivator.h"
#include "utils/LayerNames.h"
#include "utils/TagNames.h"

namespace game {

void BreakableObjectPiece::Awake() {
    rb = GetComponent<engine::Rigidbody>();
}

void BreakableObjectPiece::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& otherObject = other.GetSceneObject();
    if (!otherObject.CompareTag(utils::TagNames::ACTİVATOR) ||
        GetSceneObject().GetLayer() != utils::LayerNames::PASSİVE_PİECES_INT) {
        return;
    }
    // Covers an rb that is still null when the trigger fires; a piece without a body is skipped
    // below.
    if (rb == nullptr) {
        rb = GetComponent<engine::Rigidbody>();
    }
    auto* activator = otherObject.GetComponent<BreakableObjectPiecesActivator>();
    if (activator == nullptr || rb == nullptr) {
        return;
    }
    activator->Gather(*rb, _gatheredBy);
}

} // namespace game
