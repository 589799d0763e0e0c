#pragma once
// A mask: the graphic on its object marks an area of its canvas, its own and no other mask's.
// Graphics under the mask's object draw only inside that area (and inside the masks enclosing
// it); a child set to MaskTest::Outside draws only outside it, which gives an overlay with a hole
// (the tutorial's cut-out). Hit testing follows the same rule; see CanvasContent.

#include "engine/scene/Component.h"

namespace engine {

class Mask : public Component {
public:
    bool showMaskGraphic = false; // draw the marking graphic itself too
};

} // namespace engine
