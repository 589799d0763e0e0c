/*
 * Keeps a list of pointers to the enabled colliders and finds the nearest one that a cast meets.
 * Both casts walk the whole list, drop colliders on layers outside the mask and keep the smallest
 * distance. Raycast stays in the x-y plane and leaves the geometry to each collider's Intersect,
 * while GetRayIntersection finds where a 3D ray crosses each collider's z plane and asks
 * OverlapPoint there. The list does not own the colliders, so each must be removed before it is
 * destroyed.
 */
#include "engine/physics2d/Physics2DWorld.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/physics/Ray.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

bool OnLayer(const Collider2D& collider, std::uint32_t mask) {
    const int layer = collider.GetSceneObject().GetLayer();
    // The layer wraps to 0..31, as a shift by 32 or more is undefined; layer 33 therefore tests
    // bit 1.
    return (mask & (1u << (static_cast<unsigned>(layer) & 31u))) != 0;
}

} // namespace

void Physics2DWorld::Add(Collider2D& collider) {
    if (std::find(_colliders.begin(), _colliders.end(), &collider) == _colliders.end()) {
        _colliders.push_back(&collider);
    }
}

void Physics2DWorld::Remove(Collider2D& collider) {
    std::erase(_colliders, &collider);
}

std::optional<Physics2DRaycastHit> Physics2DWorld::Raycast(const glm::vec2& origin,
                                                           const glm::vec2& direction, float maxDistance,
                                                           std::uint32_t layerMask) const {
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length is turned away along with zero.
    if (!(length > 0.0f)) {
        return std::nullopt;
    }
    const glm::vec2 unit = direction / length;
    std::optional<Physics2DRaycastHit> best;
    for (Collider2D* collider : _colliders) {
        if (!OnLayer(*collider, layerMask)) {
            continue;
        }
        const float t = collider->Intersect(origin, unit, maxDistance);
        // The strict comparison leaves a tie with the collider listed first.
        if (t >= 0.0f && (!best || t < best->distance)) {
            best = Physics2DRaycastHit{collider, origin + unit * t, t};
        }
    }
    return best;
}

std::optional<Physics2DRaycastHit> Physics2DWorld::GetRayIntersection(const Ray& ray, float maxDistance,
                                                                      std::uint32_t layerMask) const {
    std::optional<Physics2DRaycastHit> best;
    for (Collider2D* collider : _colliders) {
        if (!OnLayer(*collider, layerMask)) {
            continue;
        }
        const float z = collider->GetTransform().GetPosition().z;
        // Stays 0 for a ray lying in the collider's plane, so only the ray's origin is tested
        // against the shape.
        float t = 0.0f;
        if (std::abs(ray.direction.z) < 1e-8f) {
            if (std::abs(ray.origin.z - z) > 1e-6f) {
                continue; // parallel to the collider's plane, beside it
            }
        } else {
            // From z 10 with direction z -1, a collider at z 0 gives t = 10; a plane behind the
            // origin gives a negative t and is skipped.
            t = (z - ray.origin.z) / ray.direction.z;
        }
        if (t < 0.0f || t > maxDistance) {
            continue;
        }
        const glm::vec3 at = ray.GetPoint(t);
        if (collider->OverlapPoint(glm::vec2(at)) && (!best || t < best->distance)) {
            best = Physics2DRaycastHit{collider, glm::vec2(at), t};
        }
    }
    return best;
}

} // namespace engine
