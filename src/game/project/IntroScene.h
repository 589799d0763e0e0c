#pragma once

#include "core/BaseScene.h"

namespace game {

// The root of the intro scene, the first scene of the run: a loading bar, then "Game".
class IntroScene : public core::BaseScene {
public:
    static constexpr const char* SCENE_NAME = "Intro";
};

} // namespace game
