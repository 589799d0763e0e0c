// PhysicsSimulation: the step (solver, rest and wake, trigger overlaps) and ray casts.

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/physics/PhysicsSimulation.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/SimulationImpl.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::Motion;
using physics_detail::NONE;
using physics_detail::ObjectKind;
using physics_detail::Overlap;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace physics_detail {

namespace {

// How deep a moving body may sink into a resting one before the resting one wakes.
constexpr float PRESS_DEPTH = 0.01f;

// Gathers the objects of the proxies a query meets, from the broadphase or from one of its trees.
class CollectObjects : public btBroadphaseAabbCallback, public btDbvt::ICollide {
public:
    explicit CollectObjects(std::vector<const btCollisionObject*>& found) : _found(&found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        _found->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* leaf) {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        _found->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

private:
    std::vector<const btCollisionObject*>* _found;
};

} // namespace

void SimulationImpl::WakeApproached(float deltaTime) {
    if (restingCount == 0 || (moving.empty() && kinematicCount == 0)) {
        return;
    }
    // Every moving body near a resting one already shares a broadphase pair with it.
    scratchBodies.clear();
    const float wakeSpeedSquared = settings.wakeSpeed * settings.wakeSpeed;
    const btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (MotionOf(*b) == Motion::Resting) {
            std::swap(a, b);
        }
        const Motion hitter = MotionOf(*b);
        if (MotionOf(*a) != Motion::Resting || (hitter != Motion::Moving && hitter != Motion::Kinematic) ||
            KindOf(*a) != ObjectKind::Body || KindOf(*b) != ObjectKind::Body ||
            !matrix.Collides(LayerOf(*a), LayerOf(*b))) {
            continue;
        }
        const btVector3 velocity = static_cast<const btRigidBody*>(b)->getLinearVelocity();
        if (velocity.length2() < wakeSpeedSquared) {
            continue;
        }
        // Where the hitter's box sweeps this step, against the resting body's box.
        btVector3 hitMin;
        btVector3 hitMax;
        b->getCollisionShape()->getAabb(b->getWorldTransform(), hitMin, hitMax);
        const btVector3 travel = velocity * deltaTime;
        const btVector3 pad(contactThreshold, contactThreshold, contactThreshold);
        hitMin.setMin(hitMin + travel);
        hitMax.setMax(hitMax + travel);
        btVector3 restMin;
        btVector3 restMax;
        a->getCollisionShape()->getAabb(a->getWorldTransform(), restMin, restMax);
        if (TestAabbAgainstAabb2(hitMin - pad, hitMax + pad, restMin, restMax)) {
            scratchBodies.push_back(RecordOf(*a));
        }
    }
    for (std::uint32_t index : scratchBodies) {
        if (bodies[index].motion == Motion::Resting) {
            SetMotion(index, Motion::Moving);
            WakeRestingAbove(index);
        }
    }
}

void SimulationImpl::UpdateRest(float deltaTime) {
    // A body comes to rest when it has been slow for a while and touches nothing moving fast, so
    // that a pile settles together rather than freezing its top on a sliding bottom.
    //
    // "Slow" is judged by how far the body has drifted since its rest window began, not by its
    // speed after the solve: deep in a pile the solver leaves about one step of gravity (g * dt,
    // above restLinearSpeed) unconverged each step, so a piece that stays put still shows speed.
    const float linear = settings.restLinearSpeed * settings.restLinearSpeed;
    const float angular = settings.restAngularSpeed * settings.restAngularSpeed;
    const float drift = settings.restLinearSpeed * settings.restTime;
    const float turn = settings.restAngularSpeed * settings.restTime;
    // |dot| of two unit quaternions is cos(angle / 2).
    const float turnCos = std::cos(std::min(turn, 3.0f) * 0.5f);
    for (std::uint32_t index : moving) {
        BodyRecord& body = bodies[index];
        const btRigidBody& rigidBody = *body.rigidBody;
        const btTransform& pose = rigidBody.getWorldTransform();
        if (body.restTimer <= 0.0f) {
            body.restOrigin = pose.getOrigin();
            body.restRotation = pose.getRotation();
            body.slow = rigidBody.getLinearVelocity().length2() < linear &&
                        rigidBody.getAngularVelocity().length2() < angular;
        } else {
            body.slow = (pose.getOrigin() - body.restOrigin).length2() < drift * drift &&
                        std::abs(pose.getRotation().dot(body.restRotation)) > turnCos;
        }
        body.restTimer = body.slow ? body.restTimer + deltaTime : 0.0f;
    }
    // A moving body pressed into a resting one would be squeezed against whatever lies beyond it:
    // the resting one gives way.
    scratchPressed.clear();
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject& a = *manifold->getBody0();
        const btCollisionObject& b = *manifold->getBody1();
        if (manifold->getNumContacts() == 0) {
            continue;
        }
        const Motion ma = MotionOf(a);
        const Motion mb = MotionOf(b);
        if ((ma == Motion::Resting && mb == Motion::Moving) ||
            (ma == Motion::Moving && mb == Motion::Resting)) {
            const btCollisionObject& resting = ma == Motion::Resting ? a : b;
            const btCollisionObject& presser = ma == Motion::Resting ? b : a;
            if (bodies[RecordOf(presser)].slow) {
                // A presser that stays put is held by the resting one, not driving into it; it
                // comes to rest itself rather than shaking the resting part of a pile awake.
                continue;
            }
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                if (manifold->getContactPoint(p).getDistance() < -PRESS_DEPTH) {
                    scratchPressed.push_back(RecordOf(resting));
                    break;
                }
            }
            continue;
        }
        if (ma != Motion::Moving || mb != Motion::Moving) {
            continue;
        }
        BodyRecord& bodyA = bodies[RecordOf(a)];
        BodyRecord& bodyB = bodies[RecordOf(b)];
        if (!bodyA.slow) {
            bodyB.restTimer = 0.0f;
        }
        if (!bodyB.slow) {
            bodyA.restTimer = 0.0f;
        }
    }
    scratchBodies.clear();
    for (std::uint32_t index : moving) {
        if (bodies[index].restTimer >= settings.restTime) {
            scratchBodies.push_back(index);
        }
    }
    for (std::uint32_t index : scratchBodies) {
        SetMotion(index, Motion::Resting);
    }
    for (std::uint32_t index : scratchPressed) {
        if (bodies[index].motion == Motion::Resting) {
            SetMotion(index, Motion::Moving);
            WakeRestingAbove(index);
        }
    }
}

bool SimulationImpl::IsStill(const ColliderRecord& collider) const {
    if (collider.body == NONE) {
        return true;
    }
    const Motion motion = Mover(bodies[collider.body]).motion;
    return motion == Motion::Held || motion == Motion::Resting;
}

void SimulationImpl::MarkTriggersDirty(BodyRecord& body) {
    for (std::uint32_t c : body.colliders) {
        colliders[c].triggerDirty = true;
    }
    for (std::uint32_t m : body.members) {
        for (std::uint32_t c : bodies[m].colliders) {
            colliders[c].triggerDirty = true;
        }
    }
}

void SimulationImpl::UpdateTriggers() {
    // A trigger that moves tests everything near it each step. A still one (a block's volume, say)
    // only tests what sits in the broadphase's dynamic set: moving bodies and whatever the game
    // changed lately. Its overlaps with still things it did not test stay as they were, so a
    // thousand held pieces inside a still trigger cost nothing.
    events.clear();
    for (std::size_t t = 0; t < triggers.size(); ++t) {
        const std::uint32_t triggerIndex = triggers[t];
        ColliderRecord& trigger = colliders[triggerIndex];
        const WorldShape triggerShape = ColliderWorldShape(trigger);
        const bool full = trigger.triggerDirty || !IsStill(trigger);
        const std::uint64_t pass = ++triggerPass;
        const auto consider = [&](std::uint32_t otherIndex) {
            ColliderRecord& other = colliders[otherIndex];
            other.testedStamp = pass;
            if (other.body != NONE && other.body == trigger.body) {
                return; // parts of one body never trigger each other
            }
            if (other.body == NONE && trigger.body == NONE) {
                return; // two static colliders never meet
            }
            if (!matrix.Collides(trigger.layer, other.layer)) {
                return;
            }
            if (ShapesOverlap(triggerShape, ColliderWorldShape(other))) {
                scratchOverlaps.push_back({other.sequence, HandleOfCollider(otherIndex)});
            }
        };

        scratchOverlaps.clear();
        scratchObjects.clear();
        const Aabb bounds = BoundsOf(triggerShape);
        CollectObjects collect(scratchObjects);
        if (full) {
            broadphase->aabbTest(ToBt(bounds.min), ToBt(bounds.max), collect);
        } else {
            const btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(bounds.min), ToBt(bounds.max));
            broadphase->m_sets[0].collideTV(broadphase->m_sets[0].m_root, volume, collect);
            for (const StillChange& change : changedStill) {
                if (change.kind == ObjectKind::Body) {
                    const BodyRecord& body = bodies[change.index];
                    if (body.alive && body.generation == change.generation) {
                        scratchObjects.push_back(body.rigidBody.get());
                    }
                } else {
                    const ColliderRecord& collider = colliders[change.index];
                    if (collider.alive && collider.generation == change.generation && collider.staticObject) {
                        scratchObjects.push_back(collider.staticObject.get());
                    }
                }
            }
        }
        for (const btCollisionObject* object : scratchObjects) {
            ForEachSolidCollider(*object, consider);
        }
        // Two triggers meet once, in the list of the older one.
        for (std::size_t u = t + 1; u < triggers.size(); ++u) {
            const ColliderRecord& other = colliders[triggers[u]];
            if (full || other.triggerDirty || !IsStill(other)) {
                consider(triggers[u]);
            }
        }
        if (!full) {
            for (const Overlap& overlap : trigger.overlaps) {
                const ColliderHandle h = overlap.other;
                if (h.index < colliders.size() && colliders[h.index].alive &&
                    colliders[h.index].generation == h.generation && colliders[h.index].testedStamp != pass &&
                    IsStill(colliders[h.index])) {
                    scratchOverlaps.push_back(overlap);
                }
            }
        }
        trigger.triggerDirty = false;
        std::sort(scratchOverlaps.begin(), scratchOverlaps.end(),
                  [](const Overlap& x, const Overlap& y) { return x.sequence < y.sequence; });
        // A changed object may also sit in the dynamic tree and so be tested twice.
        scratchOverlaps.erase(
            std::unique(scratchOverlaps.begin(), scratchOverlaps.end(),
                        [](const Overlap& x, const Overlap& y) { return x.sequence == y.sequence; }),
            scratchOverlaps.end());

        // Both lists are sorted: one walk finds what ended and what began.
        const std::vector<Overlap>& old = trigger.overlaps;
        const ColliderHandle self = HandleOfCollider(triggerIndex);
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < old.size() || j < scratchOverlaps.size()) {
            if (j == scratchOverlaps.size() ||
                (i < old.size() && old[i].sequence < scratchOverlaps[j].sequence)) {
                const ColliderHandle gone = old[i].other;
                if (gone.index < colliders.size() && colliders[gone.index].alive &&
                    colliders[gone.index].generation == gone.generation) {
                    events.push_back({self, gone, false});
                }
                ++i;
            } else if (i == old.size() || scratchOverlaps[j].sequence < old[i].sequence) {
                events.push_back({self, scratchOverlaps[j].other, true});
                ++j;
            } else {
                ++i;
                ++j;
            }
        }
        trigger.overlaps.swap(scratchOverlaps);
    }
    changedStill.clear();
}

} // namespace physics_detail

void PhysicsSimulation::Step(float deltaTime) {
    physics_detail::SimulationImpl& s = *_impl;
    s.FlushFixedProxies();
    if (s.recollideAll) {
        s.recollideAll = false;
        for (BodyRecord& body : s.bodies) {
            if (body.alive) {
                s.Recollide(*body.rigidBody);
            }
        }
        for (ColliderRecord& collider : s.colliders) {
            if (collider.alive && collider.staticObject) {
                s.Recollide(*collider.staticObject);
            }
        }
    }
    s.SettleReleased();
    s.movedBodies.clear();
    // With nothing moving there is nothing to solve; held and resting bodies cost no time.
    s.WakeApproached(deltaTime);
    s.FormClusters();
    if (deltaTime > 0.0f && (!s.moving.empty() || s.kinematicCount > 0)) {
        s.world->stepSimulation(deltaTime, 0, deltaTime);
    } else {
        // Still lets the broadphase move what the game changed into its fixed tree, where still
        // triggers no longer look at it.
        s.broadphase->calculateOverlappingPairs(s.dispatcher.get());
    }
    for (std::uint32_t index : s.moving) {
        const BodyRecord& body = s.bodies[index];
        if (body.isCluster) {
            for (std::uint32_t m : body.members) {
                s.movedBodies.push_back(s.HandleOfBody(m));
            }
        } else {
            s.movedBodies.push_back(s.HandleOfBody(index));
        }
    }
    s.UpdateRest(deltaTime);
    s.UpdateTriggers();
}

const std::vector<TriggerEvent>& PhysicsSimulation::GetTriggerEvents() const {
    return _impl->events;
}
const std::vector<BodyHandle>& PhysicsSimulation::GetMovedBodies() const {
    return _impl->movedBodies;
}

// =============================================================================================
// [SECTION] Ray casts

namespace {

struct RayQuery {
    const physics_detail::SimulationImpl* simulation = nullptr;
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
        const auto hit = physics_detail::RayCastShape(simulation->ColliderWorldShape(collider), origin,
                                                      direction, bestDistance);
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
    nearT = 0.0f;
    farT = UNLIMITED_DISTANCE;
    for (int i = 0; i < 3; ++i) {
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

std::optional<RaycastHit> PhysicsSimulation::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                     float maxDistance, std::uint32_t layerMask,
                                                     bool hitTriggers) const {
    _impl->FlushFixedProxies();
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    const physics_detail::SimulationImpl& s = *_impl;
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

} // namespace engine
