/*
 * Turns a sprite's shape and a rectangle into a list of convex polygons with shades, and cuts
 * polygons along a straight line. Plain, rounded and elliptical shapes fill the whole rectangle;
 * the others are laid out around its centre c in multiples of s, so they keep their proportions
 * when it is not square. Concave figures are put together from overlapping or adjoining convex
 * parts. The functions share no state and leave the sprite unchanged.
 */
#include "engine/ui/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <glm/geometric.hpp>

namespace engine::ui {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

void Arc(std::vector<ShapePart>& parts, glm::vec2 center, float inner, float outer, float a0, float a1,
         glm::vec4 shade, int steps = 12) {
    for (auto& quad : ArcOutlines(center, inner, outer, a0, a1, steps)) {
        parts.push_back({std::move(quad), shade});
    }
}

} // namespace

// Keeps the side where dot(normal, p) is at most offset, walking the edges in order, so a convex
// polygon stays convex and keeps its winding. The square from (0,0) to (2,2) cut with normal (1,0)
// and offset 1 becomes (0,0), (1,0), (1,2), (0,2). The normal need not have length 1 if offset is
// scaled with it.
std::vector<glm::vec2> ClipPolygon(const std::vector<glm::vec2>& polygon, glm::vec2 normal, float offset) {
    std::vector<glm::vec2> out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = polygon[i];
        const glm::vec2 b = polygon[(i + 1) % n];
        const float da = glm::dot(normal, a) - offset;
        const float db = glm::dot(normal, b) - offset;
        if (da <= 0.0f) {
            out.push_back(a);
        }
        // The strict signs mean a corner lying on the line is added once, as a point, and not
        // again as a crossing. They also keep da - db from being zero.
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
            out.push_back(a + (b - a) * (da / (da - db)));
        }
    }
    // A polygon that merely touches the line leaves one or two points, which enclose nothing;
    // callers get an empty list instead.
    return out.size() >= 3 ? out : std::vector<glm::vec2>{};
}

std::vector<ShapePart> BuildShape(const Sprite* sprite, const Rect& r) {
    // A null sprite becomes a plain rectangle, so the cases below that read from sprite are
    // reached only when it is not null.
    const SpriteShape shape = sprite != nullptr ? sprite->shape : SpriteShape::Rectangle;
    const glm::vec2 c = r.Center();
    const glm::vec2 half = r.Size() * 0.5f;
    const float s = std::min(half.x, half.y); // the radius of the largest centred circle
    const glm::vec4 darker{0.78f, 0.78f, 0.78f, 1.0f};
    const glm::vec4 white{1.0f};
    std::vector<ShapePart> parts;
    switch (shape) {
    case SpriteShape::Rectangle:
    case SpriteShape::Picture:
        parts.push_back({BoxOutline(r.min, r.max), white});
        break;
    case SpriteShape::RoundedRectangle:
        // cornerRadius is a fraction of the shorter side: 0.25 in a 200 by 80 rectangle gives 20.
        // From 0.5 upwards the cap in RoundedOutline makes the short ends fully round.
        parts.push_back({RoundedOutline(r, sprite->cornerRadius * std::min(r.Width(), r.Height())), white});
        break;
    case SpriteShape::Circle:
        parts.push_back({EllipseOutline(c, half), white});
        break;
    case SpriteShape::Ring:
        Arc(parts, c, s * 0.72f, s, 0.0f, 2.0f * PI, white, 40);
        break;
    case SpriteShape::Lock: {
        // The body's top edge is at 0.15 s, the same height as the centre of the half ring, so the
        // ring's ends meet the body. Move both together.
        const Rect body{c + glm::vec2(-0.8f, -0.95f) * s, c + glm::vec2(0.8f, 0.15f) * s};
        Arc(parts, c + glm::vec2(0.0f, 0.15f * s), 0.38f * s, 0.58f * s, 0.0f, PI, darker, 14);
        parts.push_back({RoundedOutline(body, 0.18f * s), white});
        parts.push_back({EllipseOutline(c + glm::vec2(0.0f, -0.32f) * s, glm::vec2(0.15f * s), 16),
                         {0.2f, 0.2f, 0.2f, 1.0f},
                         true});
        break;
    }
    case SpriteShape::PlayVideo: {
        const Rect screen{c - glm::vec2(s, s * 0.72f), c + glm::vec2(s, s * 0.72f)};
        parts.push_back({RoundedOutline(screen, 0.22f * s), white});
        // Points written out by hand bypass the outline functions, so they have to be listed
        // counter-clockwise here.
        parts.push_back({{c + glm::vec2(-0.3f, -0.38f) * s, c + glm::vec2(0.45f, 0.0f) * s,
                          c + glm::vec2(-0.3f, 0.38f) * s},
                         {1.0f, 1.0f, 1.0f, 1.0f},
                         true});
        break;
    }
    case SpriteShape::Gear:
        for (int i = 0; i < 8; ++i) {
            const float a = 2.0f * PI * static_cast<float>(i) / 8.0f;
            const glm::vec2 d(std::cos(a), std::sin(a));
            // The bars start at 0.5 s, well inside the disc of 0.72 s added below, so no gap shows
            // at their roots and 0.28 s of each sticks out.
            parts.push_back({BarOutline(c + d * 0.5f * s, c + d * s, 0.3f * s), white});
        }
        parts.push_back({EllipseOutline(c, glm::vec2(0.72f * s)), white});
        parts.push_back({EllipseOutline(c, glm::vec2(0.3f * s), 20), darker});
        break;
    // A star is concave, so it is split into five pointed triangles and the pentagon between them.
    // The first tip is at 90 degrees, with its inner corners at 54 and 126.
    case SpriteShape::Star: {
        std::vector<glm::vec2> inner;
        for (int i = 0; i < 5; ++i) {
            const float a = PI / 2.0f + 2.0f * PI * static_cast<float>(i) / 5.0f;
            const float b = a + PI / 5.0f;
            const float bp = a - PI / 5.0f;
            const glm::vec2 tip = c + glm::vec2(std::cos(a), std::sin(a)) * s;
            const glm::vec2 left = c + glm::vec2(std::cos(bp), std::sin(bp)) * (0.4f * s);
            const glm::vec2 right = c + glm::vec2(std::cos(b), std::sin(b)) * (0.4f * s);
            parts.push_back({{left, tip, right}, white});
            // The right corner of one tip is the left corner of the next, so taking only the right
            // ones gives the pentagon's five corners once each, counter-clockwise.
            inner.push_back(right);
        }
        parts.push_back({inner, white});
        break;
    }
    case SpriteShape::Check:
        // The second bar starts at -0.28 s, a little left of where the first ends at -0.2 s; the
        // overlap fills the corner between their square ends.
        parts.push_back(
            {BarOutline(c + glm::vec2(-0.7f, 0.0f) * s, c + glm::vec2(-0.2f, -0.5f) * s, 0.25f * s), white});
        parts.push_back(
            {BarOutline(c + glm::vec2(-0.28f, -0.5f) * s, c + glm::vec2(0.75f, 0.6f) * s, 0.25f * s), white});
        break;
    case SpriteShape::Cross:
        parts.push_back(
            {BarOutline(c + glm::vec2(-0.7f, -0.7f) * s, c + glm::vec2(0.7f, 0.7f) * s, 0.25f * s), white});
        parts.push_back(
            {BarOutline(c + glm::vec2(-0.7f, 0.7f) * s, c + glm::vec2(0.7f, -0.7f) * s, 0.25f * s), white});
        break;
    case SpriteShape::Arrow:
        // The shaft runs to 0.2 s while the head begins at 0.1 s, so the two overlap and no seam
        // is left.
        parts.push_back(
            {BoxOutline(c + glm::vec2(-0.9f, -0.18f) * s, c + glm::vec2(0.2f, 0.18f) * s), white});
        parts.push_back(
            {{c + glm::vec2(0.1f, -0.6f) * s, c + glm::vec2(0.9f, 0.0f) * s, c + glm::vec2(0.1f, 0.6f) * s},
             white});
        break;
    case SpriteShape::Drawing:
        // The caller's unit frame: the centre at c, 1 the radius of the largest centred circle.
        for (const SpritePart& part : sprite->parts) {
            // Works on a copy, so the sprite's parts stay in the unit frame and can be placed
            // again in another rectangle. With c at (100,100) and s 50, the point (0.5,-1) lands
            // at (125,50).
            ShapePart placed = part;
            for (glm::vec2& p : placed.polygon) {
                p = c + p * s;
            }
            parts.push_back(std::move(placed));
        }
        break;
    case SpriteShape::Hand:
        // The radius of 0.2 s is half this part's width, so its ends are full half circles. Its
        // lower end reaches to -0.1 s, inside the wider part that stops at 0.2 s, which hides the
        // join.
        parts.push_back(
            {RoundedOutline({c + glm::vec2(-0.2f, -0.1f) * s, c + glm::vec2(0.2f, 0.95f) * s}, 0.2f * s),
             white});
        parts.push_back(
            {RoundedOutline({c + glm::vec2(-0.55f, -0.95f) * s, c + glm::vec2(0.6f, 0.2f) * s}, 0.35f * s),
             white});
        parts.push_back({EllipseOutline(c + glm::vec2(0.0f, 0.8f) * s, glm::vec2(0.12f * s), 12), darker});
        break;
    }
    return parts;
}

} // namespace engine::ui
