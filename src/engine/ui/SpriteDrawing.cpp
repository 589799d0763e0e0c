/*
 * Computes the outlines of flat figures as point lists and gathers them, with a shade, into the
 * parts of a sprite. The free functions hold no state; the member functions call them, append the
 * result to _parts and return the object so that calls can be chained. Parts keep the order of the
 * calls. Make leaves the drawing as it was, so it can be added to and made again.
 */
#include "engine/ui/SpriteDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include <glm/geometric.hpp>

namespace engine {

namespace {

// Shoelace sum over the edges, the last point joined back to the first. It is positive for
// counter-clockwise points with y up and negative for clockwise ones: the square (0,0), (1,0),
// (1,1), (0,1) gives 2. Polygon needs only the sign, so the sum is not halved.
float TwiceArea(const std::vector<glm::vec2>& polygon) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i];
        const glm::vec2 b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice;
}

} // namespace

namespace ui {

// The first point lies at angle 0 and is not repeated at the end, as i stops short of a full turn;
// users of the outline close it themselves.
std::vector<glm::vec2> EllipseOutline(glm::vec2 centre, glm::vec2 radius, int segments) {
    std::vector<glm::vec2> points;
    points.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * radius);
    }
    return points;
}

// The order is counter-clockwise only while min is below max on both axes.
std::vector<glm::vec2> BoxOutline(glm::vec2 min, glm::vec2 max) {
    return {min, {max.x, min.y}, max, {min.x, max.y}};
}

std::vector<glm::vec2> RoundedOutline(const Rect& r, float radius) {
    constexpr float PI = std::numbers::pi_v<float>;
    // The rectangle must not be inverted, because std::clamp needs an upper bound of at least 0.
    // Capping at half the shorter side keeps the corner centres from crossing over.
    radius = std::clamp(radius, 0.0f, std::min(r.Width(), r.Height()) * 0.5f);
    if (radius <= 0.5f) {
        return BoxOutline(r.min, r.max);
    }
    std::vector<glm::vec2> points;
    // The order of the centres must match the start angles below: lower right from -90 degrees,
    // upper right from 0, upper left from 90, lower left from 180. Together they run once round
    // counter-clockwise.
    const glm::vec2 centers[4] = {{r.max.x - radius, r.min.y + radius},
                                  {r.max.x - radius, r.max.y - radius},
                                  {r.min.x + radius, r.max.y - radius},
                                  {r.min.x + radius, r.min.y + radius}};
    constexpr int STEPS = 8;
    for (int c = 0; c < 4; ++c) {
        const float start = -PI / 2.0f + static_cast<float>(c) * PI / 2.0f;
        // Both ends of the quarter turn are included, giving 9 points a corner and 36 in all; the
        // straight sides are simply the gaps between corners. At the largest radius two centres
        // coincide, so neighbouring corners then share a point.
        for (int i = 0; i <= STEPS; ++i) {
            const float a = start + PI / 2.0f * static_cast<float>(i) / STEPS;
            points.push_back(centers[c] + glm::vec2(std::cos(a), std::sin(a)) * radius);
        }
    }
    return points;
}

std::vector<glm::vec2> BarOutline(glm::vec2 a, glm::vec2 b, float width) {
    // Normalizing a zero vector would give NaN, so when a equals b the bar is taken to point along
    // +x and becomes a quad without length.
    const glm::vec2 d = glm::length(b - a) > 0.0f ? glm::normalize(b - a) : glm::vec2(1, 0);
    // Half the width, turned a quarter counter-clockwise from d. From (0,0) to (10,0) with width
    // 2, n is (0,1) and the quad runs (0,-1), (10,-1), (10,1), (0,1).
    const glm::vec2 n(-d.y * width * 0.5f, d.x * width * 0.5f);
    return {a - n, b - n, b + n, a + n};
}

std::vector<std::vector<glm::vec2>> ArcOutlines(glm::vec2 centre, float inner, float outer, float from,
                                                float to, int steps) {
    std::vector<std::vector<glm::vec2>> quads;
    for (int i = 0; i < steps; ++i) {
        const float s = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        // The same formula as s with i + 1, so a quad ends exactly where the next begins and no
        // gap opens between them.
        const float e = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps);
        const glm::vec2 ds(std::cos(s), std::sin(s));
        const glm::vec2 de(std::cos(e), std::sin(e));
        std::vector<glm::vec2> quad = {centre + ds * inner, centre + ds * outer, centre + de * outer,
                                       centre + de * inner};
        // A sweep towards smaller angles would come out clockwise; reversing the points restores
        // the winding promised in the header.
        if (to < from) {
            std::reverse(quad.begin(), quad.end());
        }
        quads.push_back(std::move(quad));
    }
    return quads;
}

} // namespace ui

SpriteDrawing& SpriteDrawing::Circle(glm::vec2 centre, float radius, glm::vec4 shade, int segments) {
    _parts.push_back({ui::EllipseOutline(centre, glm::vec2(radius), segments), shade});
    return *this;
}

SpriteDrawing& SpriteDrawing::Box(glm::vec2 min, glm::vec2 max, glm::vec4 shade) {
    _parts.push_back({ui::BoxOutline(min, max), shade});
    return *this;
}

SpriteDrawing& SpriteDrawing::RoundedBox(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 shade) {
    // The outline's corners are made in whole units; the unit frame is scaled up first.
    constexpr float SCALE = 100.0f;
    // RoundedOutline turns a radius of 0.5 or less into a plain box, which would swallow nearly
    // any radius in the unit frame. Scaled, a radius of 0.2 becomes 20 and keeps its curve.
    std::vector<glm::vec2> outline = ui::RoundedOutline({min * SCALE, max * SCALE}, radius * SCALE);
    for (glm::vec2& p : outline) {
        p /= SCALE;
    }
    _parts.push_back({std::move(outline), shade});
    return *this;
}

SpriteDrawing& SpriteDrawing::Bar(glm::vec2 a, glm::vec2 b, float width, glm::vec4 shade) {
    _parts.push_back({ui::BarOutline(a, b, width), shade});
    return *this;
}

SpriteDrawing& SpriteDrawing::Arc(glm::vec2 centre, float inner, float outer, float from, float to,
                                  glm::vec4 shade, int steps) {
    for (auto& quad : ui::ArcOutlines(centre, inner, outer, from, to, steps)) {
        _parts.push_back({std::move(quad), shade});
    }
    return *this;
}

// The size is checked before _parts is touched, so a throw leaves the drawing unchanged. Convexity
// is the caller's duty; only the number of points and the winding are looked at.
SpriteDrawing& SpriteDrawing::Polygon(std::vector<glm::vec2> points, glm::vec4 shade) {
    if (points.size() < 3) {
        throw std::invalid_argument("SpriteDrawing: a polygon needs three points or more");
    }
    if (TwiceArea(points) < 0.0f) {
        std::reverse(points.begin(), points.end());
    }
    _parts.push_back({std::move(points), shade});
    return *this;
}

SpriteRef SpriteDrawing::Make(std::string name) const {
    return Sprite::MakeDrawing(_parts, std::move(name));
}

} // namespace engine
