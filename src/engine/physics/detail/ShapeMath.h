#pragma once
// Exact overlap and ray tests of world-placed boxes and spheres, for triggers and ray casts (the
// solver's contacts come from Bullet). Internal to the physics.

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace engine::physics_detail {

// A collider placed in the world. Boxes use `axes` (columns: the box's x, y, z) and `halfExtents`;
// spheres use `radius`.
struct WorldShape {
    ColliderShape type = ColliderShape::Box;
    glm::vec3 centre{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
};

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

struct RayShapeHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

[[nodiscard]] WorldShape PlaceShape(ColliderShape type, const glm::vec3& halfExtents, float radius,
                                    const PhysicsPose& pose);
[[nodiscard]] Aabb BoundsOf(const WorldShape& shape);
// Touching counts as overlapping.
[[nodiscard]] bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
// The first hit along the ray within [0, maxDistance]; `direction` has unit length. A ray that
// starts inside a shape hits it at distance 0 with the normal pointing back along the ray.
[[nodiscard]] std::optional<RayShapeHit> RayCastShape(const WorldShape& shape, const glm::vec3& origin,
                                                      const glm::vec3& direction, float maxDistance);

} // namespace engine::physics_detail
