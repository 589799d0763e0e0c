#pragma once
// A mask: the graphic on its object marks an area of its canvas. Graphics under the mask's object
// draw only inside marked areas; graphics set to MaskTest::Outside draw only outside them, which
// gives an overlay with a hole (the tutorial's cut-out). Hit testing follows the same rule.

#include "engine/scene/Component.h"

namespace engine {

class Mask : public Component {
public:
    bool showMaskGraphic = false; // draw the marking graphic itself too
};

} // namespace engine
