/*
 * All the methods have empty bodies: falling, touching a trigger or making contact changes neither
 * this object nor the ones passed in.
 */
#include "game/entities/FallObject.h"

namespace game {

void FallObject::Awake() {}
void FallObject::Inject(engine::Injector&) {}
void FallObject::SetMass(float, float) {}
void FallObject::TriggerFalling(bool) {}
void FallObject::OnTriggerEnter(engine::Collider&) {}
void FallObject::Contact(engine::Transform&, BreakableObject&) {}
void FallObject::AddDrag(std::vector<engine::Rigidbody*>) {}

} // namespace game
