#pragma once
// What one root canvas shows, in drawing order, with the mask areas its graphics are clipped to.
// The painter and the hit test read the same content, so a press lands where the finger sees.
//
// Every Mask marks its own area: the shape of the graphics on its object, within the areas of the
// masks enclosing it. A graphic under a mask (MaskTest::Auto or Inside) shows only inside its
// nearest mask's area; MaskTest::Outside under a mask shows inside the enclosing masks but outside
// the nearest one (an overlay that is the mask's child: the tutorial's cut-out). A graphic with
// Inside or Outside and no mask above it refers to the masks on its sibling objects. Masks
// elsewhere in the canvas (a scrolling shop list) never clip it.

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Graphic;
class Transform;

struct CanvasItem {
    const Graphic* graphic = nullptr;
    UiPlacement placement;
    glm::vec4 tint{1.0f};              // from a Selectable whose target graphic this is
    int enclosingMask = -1;            // nearest mask above the graphic's object, or -1
    int ownMask = -1;                  // the mask whose area this graphic marks, or -1
    bool maskVisible = false;          // a marking graphic that is drawn too (Mask::showMaskGraphic)
    const Transform* parent = nullptr; // of the graphic's object, to find sibling masks
    const Canvas* rootCanvas = nullptr;
};

struct MaskArea {
    int enclosing = -1;                // the mask this one lies in, or -1
    const Transform* parent = nullptr; // of the mask's object
    std::vector<std::size_t> graphics; // items that mark the area
};

// Where masks let a graphic show. `masks` lists mask indexes: the enclosing chain outermost first
// for InsideChain and OutsideNearest, the sibling masks for InsideAny and OutsideAll.
struct MaskClip {
    enum class Kind {
        Everywhere,
        Nowhere,        // asks for a mask area where there is none
        InsideChain,    // inside every mask of the chain
        OutsideNearest, // inside all of the chain but its last, outside the last
        InsideAny,      // inside at least one of the masks
        OutsideAll      // outside every one of the masks
    };
    Kind kind = Kind::Everywhere;
    std::vector<int> masks;
    bool operator==(const MaskClip&) const = default;
};

struct CanvasContent {
    std::vector<CanvasItem> items;
    std::vector<MaskArea> masks;

    [[nodiscard]] MaskClip ClipFor(const CanvasItem& item) const;
    // Whether a point (canvas units) lies in the mask's own shape; its enclosing masks are not asked.
    [[nodiscard]] bool MaskShapeContains(int mask, glm::vec2 canvasPoint) const;
    [[nodiscard]] bool ClipContains(const MaskClip& clip, glm::vec2 canvasPoint) const;
};

} // namespace engine
