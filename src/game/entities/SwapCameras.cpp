/*
 * No camera is swapped, set or closed by these methods.
 */
#include "game/entities/SwapCameras.h"

namespace game {

void SwapCameras::Swap(utils::EnumHolder::CameraType) {}
void SwapCameras::SetCamera(engine::Transform*) {}
void SwapCameras::CloseAllCameras() {}

} // namespace game
