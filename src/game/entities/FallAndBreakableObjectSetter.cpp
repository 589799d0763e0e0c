/*
 * The methods that return nothing leave their arguments and the object untouched, and the others
 * give fixed answers that ignore their input.
 */
#include "game/entities/FallAndBreakableObjectSetter.h"

namespace game {

void FallAndBreakableObjectSetter::Inject(engine::Injector&) {}
void FallAndBreakableObjectSetter::CreateBreakableObject(BreakableObjectController&,
                                                         const std::vector<BreakableObject*>&,
                                                         utils::EnumHolder::BreakableObjectMaterialType) {}
// Null on every call, so a caller must test the result before using it.
BreakableObject* FallAndBreakableObjectSetter::GetBreakableObject() const {
    return nullptr;
}
void FallAndBreakableObjectSetter::SetFogColorForLevelPass() {}
void FallAndBreakableObjectSetter::SetBallCount() {}
void FallAndBreakableObjectSetter::IncreaseBallCount() {}
void FallAndBreakableObjectSetter::SetObjects() {}
void FallAndBreakableObjectSetter::UseFeverMode() {}
void FallAndBreakableObjectSetter::Income() {}
// Always index 0, whatever the two bounds are.
int FallAndBreakableObjectSetter::GetRandomMaterial(int, int) {
    return 0;
}
// Always zero, so the result cannot serve as a divisor.
float FallAndBreakableObjectSetter::BallMass(float, float, const BreakableObject&) {
    return 0.0f;
}

} // namespace game
