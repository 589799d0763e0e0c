/*
 * Makes no sound; ClipIndex is -1 for every input.
 */
#include "game/entities/SoundController.h"

namespace game {

void SoundController::MakeSound(int) {}
int SoundController::ClipIndex(int) {
    return -1;
}

} // namespace game
