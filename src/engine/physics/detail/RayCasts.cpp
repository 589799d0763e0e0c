// Ray casts: the nearest collider along a ray, exactly, among the broadphase's candidates.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/SimulationImpl.h"

namespace engine::physics_detail {

namespace {

// Finds the nearest collider along a ray by letting the broadphase pick candidates and testing
// each one's exact shape. Raycast normalises the direction, cuts the ray to a finite segment with
// ClipRay and sends it through the broadphase; RayCallback hands the solid colliders of each
// object it meets to RayQuery. That query is the shared state: it keeps the best hit so far, and
// its distance limits every later test. Triggers are tested afterwards, straight from their list,
// against the same limit.
struct RayQuery {
    const SimulationImpl* simulation = nullptr;
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f};
    std::uint32_t layerMask = ALL_LAYERS_MASK;
    float bestDistance = 0.0f;
    std::optional<RaycastHit> best;

    void Test(std::uint32_t colliderIndex) {
        const ColliderRecord& collider = simulation->colliders[colliderIndex];
        if ((layerMask & (1u << collider.layer)) == 0) {
            return;
        }
        const auto hit =
            RayCastShape(simulation->ColliderWorldShape(collider), origin, direction, bestDistance);
        // The first hit counts even at exactly the maximum distance; after that only a strictly
        // nearer one replaces it, so on a tie the collider tested first stays.
        if (hit && (!best || hit->distance < bestDistance)) {
            bestDistance = hit->distance;
            best = RaycastHit{origin + direction * hit->distance, hit->normal, hit->distance,
                              simulation->HandleOfCollider(colliderIndex), collider.userData};
        }
    }
};

class RayCallback : public btBroadphaseRayCallback {
public:
    RayCallback(RayQuery& query, const btVector3& from, const btVector3& to) : _query(&query) {
        btVector3 direction = to - from;
        const float length = direction.length();
        direction /= length;
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge finite inverse, since a division would give infinity
            // and then NaN in the box test. A component of -0.5 gives inverse -2 and sign 1.
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f ? 1u : 0u;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        _query->simulation->ForEachSolidCollider(*object, [this](std::uint32_t c) { _query->Test(c); });
        return true;
    }

private:
    RayQuery* _query;
};

// The part [near, far] of the ray inside the box, or false.
bool ClipRay(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& minimum,
             const glm::vec3& maximum, float& nearT, float& farT) {
    // Starting at zero drops whatever lies behind the origin. From x = -5 towards +x, a box from
    // -1 to 1 gives 4 and 6; towards -x it gives -6 and -4, so far falls below near and the ray
    // misses.
    nearT = 0.0f;
    farT = UNLIMITED_DISTANCE;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so the origin must already lie
        // between them.
        if (std::abs(direction[i]) < 1e-12f) {
            if (origin[i] < minimum[i] || origin[i] > maximum[i]) {
                return false;
            }
            continue;
        }
        float t0 = (minimum[i] - origin[i]) / direction[i];
        float t1 = (maximum[i] - origin[i]) / direction[i];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        nearT = std::max(nearT, t0);
        farT = std::min(farT, t1);
        if (nearT > farT) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<RaycastHit> SimulationImpl::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance, std::uint32_t layerMask,
                                                  bool hitTriggers) {
    FlushFixedProxies();
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too.
    if (!(length > 0.0f) || !(maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    const SimulationImpl& s = *this;
    RayQuery query;
    query.simulation = &s;
    query.origin = origin;
    query.direction = direction / length;
    query.layerMask = layerMask;
    query.bestDistance = maxDistance;

    // The broadphase needs a finite segment: clip an unlimited ray to what the broadphase holds.
    btVector3 worldMin;
    btVector3 worldMax;
    s.broadphase->getBroadphaseAabb(worldMin, worldMax);
    float nearT = 0.0f;
    float farT = 0.0f;
    if (ClipRay(origin, query.direction, ToGlm(worldMin), ToGlm(worldMax), nearT, farT)) {
        // One unit past the exit point keeps shapes at the very edge of the bounds within the
        // segment.
        const float end = std::min(maxDistance, farT + 1.0f);
        if (end > 0.0f) {
            const btVector3 from = ToBt(origin);
            const btVector3 to = ToBt(origin + query.direction * end);
            RayCallback callback(query, from, to);
            s.broadphase->rayTest(from, to, callback);
        }
    }
    if (hitTriggers) {
        for (std::uint32_t t : s.triggers) {
            query.Test(t);
        }
    }
    return query.best;
}

} // namespace engine::physics_detail
