#pragma once

#include "core/BaseSceneInstaller.h"
#include "game/project/IntroScene.h"
#include "game/project/IntroSceneMediator.h"

namespace game {

// The intro scene's installer: the common scene bindings and nothing more.
class IntroSceneInstaller : public core::BaseSceneInstaller<IntroScene, IntroSceneMediator> {};

} // namespace game
