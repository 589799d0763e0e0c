/*
 * Takes the radius values from setting, if there is one, and turns a ball's mass into its sphere's
 * radius.
 */
#include "game/entities/blocks/BreakableObjectPiecesActivator.h"

#include "engine/physics/SphereCollider.h"

namespace game {

void BreakableObjectPiecesActivator::Awake() {
    if (setting != nullptr) {
        minRadius = setting->minRadius;
        radiusMultiplier = setting->radiusMultiplier;
    }
}

void BreakableObjectPiecesActivator::SetColliderSize(float mass) {
    float radius = minRadius + radiusMultiplier * mass;
    // With minRadius 1 and radiusMultiplier 0.5, mass 0 gives 1.5 and mass 3 gives 2.5.
    if (mass == 0.0f) {
        radius += radiusMultiplier;
    }
    if (sphereCollider != nullptr) {
        sphereCollider->SetRadius(radius);
    }
}

} // namespace game
