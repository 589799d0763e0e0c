/*
 * Setting the decoy material has no effect, whatever number is passed.
 */
#include "game/entities/DecoyMaterialChanger.h"

namespace game {

void DecoyMaterialChanger::SetDecoyMaterial(int) {}

} // namespace game
