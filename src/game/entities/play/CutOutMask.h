#pragma once
// The darkening overlay of a tutorial step: an image that draws everywhere except inside the masks
// on its sibling objects (or outside its nearest enclosing mask), so it covers the screen but for
// a hole. Presses follow the same rule: the hole lets them through to what is under it, the rest
// of the overlay takes them.

#include "engine/ui/Image.h"

namespace game {

class CutOutMask : public engine::Image {
public:
    CutOutMask() { maskTest = engine::MaskTest::Outside; }
};

} // namespace game
