/*
 * Setting the sprites has no effect, whatever count is passed.
 */
#include "game/entities/MassCountImageSetter.h"

namespace game {

void MassCountImageSetter::SetSprites(int) {}

} // namespace game
