/*
 * Turns a graphic's mask test into a list of masks with a rule for combining them, then tests
 * points against that rule. ClipFor picks the rule from the graphic's enclosing mask or, with
 * none, from the masks on sibling objects. ClipContains applies it by asking MaskShapeContains
 * about one mask at a time, so nesting is expressed by the list alone.
 */
#include "engine/ui/CanvasContent.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"

namespace engine {

MaskClip CanvasContent::ClipFor(const CanvasItem& item) const {
    MaskClip clip;
    const MaskTest test = item.graphic->GetEffectiveMaskTest();
    if (test == MaskTest::Always) {
        return clip;
    }
    if (item.enclosingMask >= 0) {
        for (int m = item.enclosingMask; m >= 0; m = masks[static_cast<std::size_t>(m)].enclosing) {
            clip.masks.push_back(m);
        }
        // Collected from nearest to outermost; the reversal puts the nearest last, where
        // OutsideNearest expects it.
        std::reverse(clip.masks.begin(), clip.masks.end());
        clip.kind = test == MaskTest::Outside ? MaskClip::Kind::OutsideNearest : MaskClip::Kind::InsideChain;
        return clip;
    }
    for (std::size_t m = 0; m < masks.size(); ++m) {
        // A graphic that marks a mask itself must not be clipped by its own area.
        if (masks[m].parent == item.parent && static_cast<int>(m) != item.ownMask) {
            clip.masks.push_back(static_cast<int>(m));
        }
    }
    // With no sibling masks, being outside them all holds everywhere and being inside one holds
    // nowhere.
    if (test == MaskTest::Outside) {
        clip.kind = clip.masks.empty() ? MaskClip::Kind::Everywhere : MaskClip::Kind::OutsideAll;
    } else {
        clip.kind = clip.masks.empty() ? MaskClip::Kind::Nowhere : MaskClip::Kind::InsideAny;
    }
    return clip;
}

bool CanvasContent::MaskShapeContains(int mask, glm::vec2 canvasPoint) const {
    for (const std::size_t index : masks[static_cast<std::size_t>(mask)].graphics) {
        const CanvasItem& marker = items[index];
        const glm::vec2 local = marker.placement.ToLocal(canvasPoint);
        // An element collapsed by a zero scale maps points to infinity, so it marks no area.
        if (std::isfinite(local.x) && std::isfinite(local.y) &&
            marker.graphic->HitsLocalPoint(local, marker.placement)) {
            return true;
        }
    }
    return false;
}

bool CanvasContent::ClipContains(const MaskClip& clip, glm::vec2 canvasPoint) const {
    auto inside = [&](int mask) { return MaskShapeContains(mask, canvasPoint); };
    switch (clip.kind) {
    case MaskClip::Kind::Everywhere:
        return true;
    case MaskClip::Kind::Nowhere:
        return false;
    case MaskClip::Kind::InsideChain:
        return std::all_of(clip.masks.begin(), clip.masks.end(), inside);
    case MaskClip::Kind::OutsideNearest:
        // For the chain {0, 2}, the point must lie in mask 0 and not in mask 2. The list is never
        // empty here, since ClipFor picks this kind only after adding the enclosing mask.
        return std::all_of(clip.masks.begin(), clip.masks.end() - 1, inside) && !inside(clip.masks.back());
    case MaskClip::Kind::InsideAny:
        return std::any_of(clip.masks.begin(), clip.masks.end(), inside);
    case MaskClip::Kind::OutsideAll:
        return std::none_of(clip.masks.begin(), clip.masks.end(), inside);
    }
    return true;
}

} // namespace engine
