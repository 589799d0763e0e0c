#pragma once
// The drawn sprite shapes as convex polygons in an element's own frame, each with how it is
// coloured from the image colour. Shared by the painter and its tests.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteDrawing.h"

namespace engine::ui {

// A part placed in the element's own frame.
using ShapePart = SpritePart;

[[nodiscard]] std::vector<ShapePart> BuildShape(const Sprite* sprite, const Rect& rect);

// Clips a convex polygon to the half-plane dot(normal, p) <= offset.
[[nodiscard]] std::vector<glm::vec2> ClipPolygon(const std::vector<glm::vec2>& polygon, glm::vec2 normal,
                                                 float offset);

} // namespace engine::ui
