#pragma once
// The engine's list of 2D colliders and the casts over it. No dynamics: a cast walks the enabled
// colliders of the layers asked for, so it suits a screen's worth of shapes, not thousands.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/EngineSystem.h"

namespace engine {

class Collider2D;
struct Ray;

struct Physics2DRaycastHit {
    Collider2D* collider = nullptr;
    glm::vec2 point{0.0f}; // world x and y of the hit
    float distance = 0.0f; // along the ray
};

class Physics2DWorld : public EngineSystem {
public:
    // The nearest collider a 2D ray from `origin` along `direction` (world x and y; need not be unit
    // length, a zero direction hits nothing) meets within `maxDistance`, on a layer in `layerMask`.
    [[nodiscard]] std::optional<Physics2DRaycastHit>
    Raycast(const glm::vec2& origin, const glm::vec2& direction,
            float maxDistance = std::numeric_limits<float>::infinity(), std::uint32_t layerMask = ~0u) const;

    // The nearest collider that a 3D ray passes through where it crosses the collider's own plane
    // (z of its object), within `maxDistance` along the ray; as a camera's ray meets 2D shapes.
    [[nodiscard]] std::optional<Physics2DRaycastHit>
    GetRayIntersection(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                       std::uint32_t layerMask = ~0u) const;

    [[nodiscard]] std::size_t GetColliderCount() const { return _colliders.size(); }

private:
    friend class Collider2D;
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);

    std::vector<Collider2D*> _colliders;
};

} // namespace engine
