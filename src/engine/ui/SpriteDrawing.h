#pragma once
// Figures for drawn sprites, made of convex parts: circles, boxes, rounded boxes, bars, ring arcs
// and free polygons. The free functions work in any frame (the built-in shapes use them in an
// element's own frame); SpriteDrawing gathers parts in the unit frame of SpritePart and makes the
// sprite, so that a caller can draw its own icons without the engine knowing what they show.

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace ui {

// Counter-clockwise outlines, each convex.
[[nodiscard]] std::vector<glm::vec2> EllipseOutline(glm::vec2 centre, glm::vec2 radius, int segments = 40);
[[nodiscard]] std::vector<glm::vec2> BoxOutline(glm::vec2 min, glm::vec2 max);
// Corners rounded by `radius`, at most half the shorter side; a radius of half a unit or less is a box.
[[nodiscard]] std::vector<glm::vec2> RoundedOutline(const Rect& rect, float radius);
// A line from a to b, `width` thick, as a quad.
[[nodiscard]] std::vector<glm::vec2> BarOutline(glm::vec2 a, glm::vec2 b, float width);
// A ring's arc from angle `from` to `to` (radians, counter-clockwise from +x) as `steps` quads.
[[nodiscard]] std::vector<std::vector<glm::vec2>> ArcOutlines(glm::vec2 centre, float inner, float outer,
                                                              float from, float to, int steps = 12);

} // namespace ui

class SpriteDrawing {
public:
    SpriteDrawing& Circle(glm::vec2 centre, float radius, glm::vec4 shade = glm::vec4(1.0f),
                          int segments = 40);
    SpriteDrawing& Box(glm::vec2 min, glm::vec2 max, glm::vec4 shade = glm::vec4(1.0f));
    SpriteDrawing& RoundedBox(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 shade = glm::vec4(1.0f));
    SpriteDrawing& Bar(glm::vec2 a, glm::vec2 b, float width, glm::vec4 shade = glm::vec4(1.0f));
    SpriteDrawing& Arc(glm::vec2 centre, float inner, float outer, float from, float to,
                       glm::vec4 shade = glm::vec4(1.0f), int steps = 12);
    // A convex polygon of three or more points in either winding (kept counter-clockwise).
    // Throws std::invalid_argument for fewer points.
    SpriteDrawing& Polygon(std::vector<glm::vec2> points, glm::vec4 shade = glm::vec4(1.0f));

    [[nodiscard]] const std::vector<SpritePart>& Parts() const { return _parts; }
    [[nodiscard]] SpriteRef Make(std::string name = {}) const;

private:
    std::vector<SpritePart> _parts;
};

} // namespace engine
