/*
 * Builds the outline of a sprite as a list of convex polygons and cuts such polygons by
 * half-planes. BuildShape picks the parts by shape, using small helpers for ellipses, rounded
 * boxes, bars and arcs; concave or hollow shapes are split into several convex parts. The painter
 * fills the parts in list order, so later ones cover earlier ones, and passes them through
 * ClipPolygon for partial fills. Points run counter-clockwise with y up, and the helpers and the
 * clipping keep that order.
 */
#include "engine/ui/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine::ui {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

std::vector<glm::vec2> Ellipse(glm::vec2 center, glm::vec2 radius, int segments = 40) {
    std::vector<glm::vec2> points;
    points.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(center + glm::vec2(std::cos(a), std::sin(a)) * radius);
    }
    return points;
}

std::vector<glm::vec2> Box(glm::vec2 min, glm::vec2 max) {
    return {min, {max.x, min.y}, max, {min.x, max.y}};
}

std::vector<glm::vec2> Rounded(const Rect& r, float radius) {
    // Half the shorter side is the limit, which keeps neighbouring corners from overlapping: a
    // radius of 30 on a 100 by 40 box becomes 20.
    radius = std::clamp(radius, 0.0f, std::min(r.Width(), r.Height()) * 0.5f);
    if (radius <= 0.5f) {
        return Box(r.min, r.max);
    }
    std::vector<glm::vec2> points;
    // The order bottom right, top right, top left, bottom left matches the start angles -90, 0, 90
    // and 180 degrees below. Changing one without the other would twist the outline.
    const glm::vec2 centers[4] = {{r.max.x - radius, r.min.y + radius},
                                  {r.max.x - radius, r.max.y - radius},
                                  {r.min.x + radius, r.max.y - radius},
                                  {r.min.x + radius, r.min.y + radius}};
    constexpr int STEPS = 8;
    for (int c = 0; c < 4; ++c) {
        const float start = -PI / 2.0f + static_cast<float>(c) * PI / 2.0f;
        for (int i = 0; i <= STEPS; ++i) {
            const float a = start + PI / 2.0f * static_cast<float>(i) / STEPS;
            points.push_back(centers[c] + glm::vec2(std::cos(a), std::sin(a)) * radius);
        }
    }
    return points;
}

// A thick line from a to b as a quad.
std::vector<glm::vec2> Bar(glm::vec2 a, glm::vec2 b, float width) {
    // Normalizing a zero vector gives NaN, so coinciding ends fall back to a fixed direction and
    // the quad simply has no area.
    const glm::vec2 d = glm::length(b - a) > 0.0f ? glm::normalize(b - a) : glm::vec2(1, 0);
    const glm::vec2 n(-d.y * width * 0.5f, d.x * width * 0.5f);
    return {a - n, b - n, b + n, a + n};
}

// An arc of a ring as quads, from angle a0 to a1.
void Arc(std::vector<ShapePart>& parts, glm::vec2 center, float inner, float outer, float a0, float a1,
         glm::vec4 shade, int steps = 12) {
    for (int i = 0; i < steps; ++i) {
        const float s = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        const float e = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(steps);
        const glm::vec2 ds(std::cos(s), std::sin(s));
        const glm::vec2 de(std::cos(e), std::sin(e));
        std::vector<glm::vec2> quad = {center + ds * inner, center + ds * outer, center + de * outer,
                                       center + de * inner};
        // Walking the angle downward turns the quads clockwise; reversing them restores the
        // winding that ShapePart promises.
        if (a1 < a0) {
            std::reverse(quad.begin(), quad.end());
        }
        parts.push_back({quad, shade});
    }
}

} // namespace

std::vector<glm::vec2> ClipPolygon(const std::vector<glm::vec2>& polygon, glm::vec2 normal, float offset) {
    std::vector<glm::vec2> out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = polygon[i];
        const glm::vec2 b = polygon[(i + 1) % n];
        const float da = glm::dot(normal, a) - offset;
        const float db = glm::dot(normal, b) - offset;
        // A point on the line counts as inside, and the crossing test below is strict, so such a
        // point is added once and the divisor cannot be zero.
        if (da <= 0.0f) {
            out.push_back(a);
        }
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
            // From (0, 0) to (10, 0) with normal (1, 0) and offset 4, da is -4 and db is 6, so the
            // fraction is 0.4 and the new point is (4, 0).
            out.push_back(a + (b - a) * (da / (da - db)));
        }
    }
    // A polygon that merely touches the line leaves one or two points, which enclose no area, so
    // the result is empty.
    return out.size() >= 3 ? out : std::vector<glm::vec2>{};
}

std::vector<ShapePart> BuildShape(const Sprite* sprite, const Rect& r) {
    // A null sprite is drawn as a plain rectangle, so a case that reads sprite further down can
    // rely on it being set.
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
        parts.push_back({Box(r.min, r.max), white});
        break;
    case SpriteShape::RoundedRectangle:
        // cornerRadius is a fraction of the shorter side: 0.25 on 200 by 80 gives 20. Rounded caps
        // anything above 0.5.
        parts.push_back({Rounded(r, sprite->cornerRadius * std::min(r.Width(), r.Height())), white});
        break;
    case SpriteShape::Circle:
        parts.push_back({Ellipse(c, half), white});
        break;
    case SpriteShape::Ring:
        Arc(parts, c, s * 0.72f, s, 0.0f, 2.0f * PI, white, 40);
        break;
    case SpriteShape::Coin:
        parts.push_back({Ellipse(c, glm::vec2(s)), darker});
        parts.push_back({Ellipse(c, glm::vec2(s * 0.8f)), white});
        parts.push_back({Box(c + glm::vec2(-0.12f, -0.42f) * s, c + glm::vec2(0.12f, 0.42f) * s), darker});
        break;
    case SpriteShape::Ball:
        parts.push_back({Ellipse(c, glm::vec2(s)), white});
        parts.push_back(
            {Ellipse(c + glm::vec2(-0.35f, 0.35f) * s, glm::vec2(0.25f * s), 20), {1.6f, 1.6f, 1.6f, 1.0f}});
        break;
    case SpriteShape::Lock: {
        const Rect body{c + glm::vec2(-0.8f, -0.95f) * s, c + glm::vec2(0.8f, 0.15f) * s};
        // The arc's centre lies on the top edge of the body, 0.15 s above the middle, so the two
        // ends of the half ring meet the body.
        Arc(parts, c + glm::vec2(0.0f, 0.15f * s), 0.38f * s, 0.58f * s, 0.0f, PI, darker, 14);
        parts.push_back({Rounded(body, 0.18f * s), white});
        parts.push_back({Ellipse(c + glm::vec2(0.0f, -0.32f) * s, glm::vec2(0.15f * s), 16),
                         {0.2f, 0.2f, 0.2f, 1.0f},
                         true});
        break;
    }
    case SpriteShape::PlayVideo: {
        const Rect screen{c - glm::vec2(s, s * 0.72f), c + glm::vec2(s, s * 0.72f)};
        parts.push_back({Rounded(screen, 0.22f * s), white});
        parts.push_back({{c + glm::vec2(-0.3f, -0.38f) * s, c + glm::vec2(0.45f, 0.0f) * s,
                          c + glm::vec2(-0.3f, 0.38f) * s},
                         {1.0f, 1.0f, 1.0f, 1.0f},
                         true});
        break;
    }
    case SpriteShape::Gear:
        // The teeth start at 0.5 s, inside the 0.72 s disc drawn after them, so no gap shows at
        // their roots. The centre is a darker disc, not a hole.
        for (int i = 0; i < 8; ++i) {
            const float a = 2.0f * PI * static_cast<float>(i) / 8.0f;
            const glm::vec2 d(std::cos(a), std::sin(a));
            parts.push_back({Bar(c + d * 0.5f * s, c + d * s, 0.3f * s), white});
        }
        parts.push_back({Ellipse(c, glm::vec2(0.72f * s)), white});
        parts.push_back({Ellipse(c, glm::vec2(0.3f * s), 20), darker});
        break;
    case SpriteShape::Star: {
        std::vector<glm::vec2> inner;
        // A star is concave, so each tip is its own triangle on one side of an inner pentagon. The
        // first tip points up at 90 degrees with its base points at 54 and 126; the next triangle
        // starts at 126.
        for (int i = 0; i < 5; ++i) {
            const float a = PI / 2.0f + 2.0f * PI * static_cast<float>(i) / 5.0f;
            const float b = a + PI / 5.0f;
            const float bp = a - PI / 5.0f;
            const glm::vec2 tip = c + glm::vec2(std::cos(a), std::sin(a)) * s;
            const glm::vec2 left = c + glm::vec2(std::cos(bp), std::sin(bp)) * (0.4f * s);
            const glm::vec2 right = c + glm::vec2(std::cos(b), std::sin(b)) * (0.4f * s);
            parts.push_back({{left, tip, right}, white});
            inner.push_back(right);
        }
        parts.push_back({inner, white});
        break;
    }
    case SpriteShape::Check:
        parts.push_back(
            {Bar(c + glm::vec2(-0.7f, 0.0f) * s, c + glm::vec2(-0.2f, -0.5f) * s, 0.25f * s), white});
        parts.push_back(
            {Bar(c + glm::vec2(-0.28f, -0.5f) * s, c + glm::vec2(0.75f, 0.6f) * s, 0.25f * s), white});
        break;
    case SpriteShape::Cross:
        parts.push_back(
            {Bar(c + glm::vec2(-0.7f, -0.7f) * s, c + glm::vec2(0.7f, 0.7f) * s, 0.25f * s), white});
        parts.push_back(
            {Bar(c + glm::vec2(-0.7f, 0.7f) * s, c + glm::vec2(0.7f, -0.7f) * s, 0.25f * s), white});
        break;
    case SpriteShape::Arrow:
        // The shaft runs to 0.2 s while the head starts at 0.1 s, and this overlap hides the
        // joint.
        parts.push_back({Box(c + glm::vec2(-0.9f, -0.18f) * s, c + glm::vec2(0.2f, 0.18f) * s), white});
        parts.push_back(
            {{c + glm::vec2(0.1f, -0.6f) * s, c + glm::vec2(0.9f, 0.0f) * s, c + glm::vec2(0.1f, 0.6f) * s},
             white});
        break;
    case SpriteShape::Hand:
        // The radius is half the finger's 0.4 s width, so its ends are fully round. The lower end
        // lies within the palm drawn next.
        parts.push_back(
            {Rounded({c + glm::vec2(-0.2f, -0.1f) * s, c + glm::vec2(0.2f, 0.95f) * s}, 0.2f * s), white});
        parts.push_back(
            {Rounded({c + glm::vec2(-0.55f, -0.95f) * s, c + glm::vec2(0.6f, 0.2f) * s}, 0.35f * s), white});
        parts.push_back({Ellipse(c + glm::vec2(0.0f, 0.8f) * s, glm::vec2(0.12f * s), 12), darker});
        break;
    }
    return parts;
}

} // namespace engine::ui
