// Rest and wake: where a freed piece is let go in place or set falling, when a moving body comes to
// rest (and stops costing anything), and what wakes it again. See SimulationImpl.h.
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

// How deep a moving body may sink into a resting one before the resting one wakes.
constexpr float PRESS_DEPTH = 0.01f;

} // namespace

glm::vec3 SimulationImpl::Up() const {
    const float g = glm::length(settings.gravity);
    return g > 0.0f ? -settings.gravity / g : glm::vec3(0.0f, 1.0f, 0.0f);
}

void SimulationImpl::Release(std::uint32_t bodyIndex) {
    // A body let go without a velocity stays where it is if something holds it up; the check
    // waits for the step, when everything released with it has been released too.
    SetMotion(bodyIndex, Motion::Resting);
    BodyRecord& body = bodies[bodyIndex];
    body.settleDue = true;
    settling.push_back(HandleOfBody(bodyIndex));
    // Freed now: it may share a cluster with the pieces freed with it.
    if (!body.isCluster && !dissolving) {
        body.mayCluster = true;
        freshMoving.push_back(HandleOfBody(bodyIndex));
    }
}

void SimulationImpl::SupportSlab(const btCollisionObject& object, btVector3& low, btVector3& high) const {
    SupportSlabAt(*object.getCollisionShape(), object.getWorldTransform(), low, high);
}

void SimulationImpl::SupportSlabAt(const btCollisionShape& shape, const btTransform& pose, btVector3& low,
                                   btVector3& high) const {
    btVector3 minimum;
    btVector3 maximum;
    shape.getAabb(pose, minimum, maximum);
    // A thin slab under the body's bottom, inset so that side neighbours do not count.
    const glm::vec3 up = Up();
    int axis = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::abs(up[i]) > std::abs(up[axis])) {
            axis = i;
        }
    }
    low = minimum;
    high = maximum;
    for (int i = 0; i < 3; ++i) {
        if (i != axis) {
            const float inset = (maximum[i] - minimum[i]) * 0.25f;
            low[i] += inset;
            high[i] -= inset;
        }
    }
    if (up[axis] > 0.0f) {
        low[axis] = minimum[axis] - 3.0f * contactThreshold;
        high[axis] = minimum[axis] + contactThreshold;
    } else {
        low[axis] = maximum[axis] - contactThreshold;
        high[axis] = maximum[axis] + 3.0f * contactThreshold;
    }
}

bool SimulationImpl::IsSupported(std::uint32_t bodyIndex) const {
    if (glm::length(settings.gravity) <= 0.0f) {
        return true;
    }
    const btRigidBody& rigidBody = *bodies[bodyIndex].rigidBody;
    if (!IsSolid(rigidBody)) {
        return false;
    }
    return IsSupportedAt(rigidBody, *rigidBody.getCollisionShape(), rigidBody.getWorldTransform());
}

bool SimulationImpl::IsSupportedAt(const btCollisionObject& self, const btCollisionShape& shape,
                                   const btTransform& pose) const {
    btVector3 low;
    btVector3 high;
    SupportSlabAt(shape, pose, low, high);
    class Find : public btBroadphaseAabbCallback {
    public:
        Find(const SimulationImpl& simulation, const btCollisionObject& self, const btVector3& low,
             const btVector3& high)
            : _simulation(&simulation), _self(&self), _low(low), _high(high) {}
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (other == _self || !IsSolid(*other) || MotionOf(*other) == Motion::Moving ||
                !_simulation->matrix.Collides(LayerOf(*_self), LayerOf(*other))) {
                return true;
            }
            btVector3 minimum;
            btVector3 maximum;
            other->getCollisionShape()->getAabb(other->getWorldTransform(), minimum, maximum);
            if (TestAabbAgainstAabb2(minimum, maximum, _low, _high)) {
                found = true;
                return false;
            }
            return true;
        }
        bool found = false;

    private:
        const SimulationImpl* _simulation;
        const btCollisionObject* _self;
        btVector3 _low;
        btVector3 _high;
    };
    Find find(*this, self, low, high);
    broadphase->aabbTest(low, high, find);
    return find.found;
}

void SimulationImpl::SettleReleased() {
    // A cluster held up in part gives its pieces back, each then let go on its own: a few rounds.
    for (int round = 0; round < 4 && !settling.empty(); ++round) {
        SettleReleasedOnce();
    }
}

void SimulationImpl::SettleReleasedOnce() {
    FlushFixedProxies(); // support is found in the trees
    // Lowest first, so that a body's support has been decided before the body itself.
    const glm::vec3 up = Up();
    std::vector<std::pair<float, BodyHandle>> order;
    order.reserve(settling.size());
    for (BodyHandle h : settling) {
        if (h.index < bodies.size() && bodies[h.index].alive && bodies[h.index].generation == h.generation &&
            bodies[h.index].settleDue) {
            order.emplace_back(glm::dot(BodyPose(bodies[h.index]).position, up), h);
        }
    }
    settling.clear();
    std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) {
        return x.first < y.first || (x.first == y.first && x.second.index < y.second.index);
    });
    for (const auto& [height, handle] : order) {
        BodyRecord& body = bodies[handle.index];
        if (!body.settleDue) {
            continue;
        }
        body.settleDue = false;
        const Support support = body.isCluster ? BottomMembersSupport(handle.index)
                                               : (IsSupported(handle.index) ? Support::All : Support::None);
        if (support == Support::Some) {
            DissolveCluster(handle.index); // its pieces are let go one by one, next round
        } else if (support == Support::None) {
            SetMotion(handle.index, Motion::Moving);
            WakeRestingAbove(handle.index);
        }
    }
}

void SimulationImpl::WakeRestingAbove(std::uint32_t bodyIndex) {
    if (restingCount == 0) {
        return;
    }
    FlushFixedProxies();
    // Whatever rests on a body that starts to move would float: wake it too, and what rests on it.
    const glm::vec3 up = Up();
    class Collect : public btBroadphaseAabbCallback {
    public:
        explicit Collect(std::vector<const btCollisionObject*>& found) : _found(&found) {}
        bool process(const btBroadphaseProxy* proxy) override {
            _found->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }

    private:
        std::vector<const btCollisionObject*>* _found;
    };
    std::vector<std::uint32_t> queue{bodyIndex};
    std::vector<const btCollisionObject*> found;
    for (std::size_t q = 0; q < queue.size() && restingCount > 0; ++q) {
        btRigidBody& below = *bodies[queue[q]].rigidBody;
        btBroadphaseProxy* proxy = below.getBroadphaseHandle();
        if (proxy == nullptr) {
            continue;
        }
        const btVector3 pad(2.0f * contactThreshold, 2.0f * contactThreshold, 2.0f * contactThreshold);
        found.clear();
        Collect collect(found);
        broadphase->aabbTest(proxy->m_aabbMin - pad, proxy->m_aabbMax + pad, collect);
        const float belowHeight = glm::dot(ToGlm(below.getWorldTransform().getOrigin()), up);
        btVector3 belowMin;
        btVector3 belowMax;
        below.getCollisionShape()->getAabb(below.getWorldTransform(), belowMin, belowMax);
        for (const btCollisionObject* object : found) {
            if (KindOf(*object) != ObjectKind::Body || MotionOf(*object) != Motion::Resting) {
                continue;
            }
            const auto index = static_cast<std::uint32_t>(object->getUserIndex2());
            // Only what stands on the body, or what nothing still holds up once it moves: a side
            // neighbour a little higher in a heap has its own support, and waking every such one
            // would spread through the whole heap.
            if (glm::dot(ToGlm(object->getWorldTransform().getOrigin()), up) <= belowHeight) {
                continue;
            }
            btVector3 slabLow;
            btVector3 slabHigh;
            SupportSlab(*object, slabLow, slabHigh);
            if (!TestAabbAgainstAabb2(slabLow, slabHigh, belowMin, belowMax) && IsSupported(index)) {
                continue;
            }
            if (!bodies[index].isCluster) {
                SetMotion(index, Motion::Moving);
                queue.push_back(index);
                continue;
            }
            // Of a resting cluster, only the pieces that stood on the body (or lose all support)
            // would have woken: it gives its pieces back, and each is judged on its own, lowest first.
            std::vector<std::uint32_t> members = bodies[index].members;
            std::sort(members.begin(), members.end(), [this, &up](std::uint32_t x, std::uint32_t y) {
                return glm::dot(BodyPose(bodies[x]).position, up) <
                       glm::dot(BodyPose(bodies[y]).position, up);
            });
            DissolveCluster(index);
            FlushFixedProxies();
            for (const std::uint32_t m : members) {
                const btRigidBody& piece = *bodies[m].rigidBody;
                SupportSlab(piece, slabLow, slabHigh);
                if (bodies[m].motion == Motion::Resting &&
                    (TestAabbAgainstAabb2(slabLow, slabHigh, belowMin, belowMax) || !IsSupported(m))) {
                    SetMotion(m, Motion::Moving);
                    queue.push_back(m);
                }
            }
        }
    }
}

void SimulationImpl::WakeApproached(float deltaTime) {
    if (restingCount == 0 || (moving.empty() && kinematicCount == 0)) {
        return;
    }
    // Every moving body near a resting one already shares a broadphase pair with it.
    scratchBodies.clear();
    scratchHits.clear();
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
            // A resting cluster that anything runs into breaks: the hit wakes only the pieces it
            // meets, as it would wake separate ones.
            if (bodies[RecordOf(*a)].isCluster) {
                scratchHits.push_back({RecordOf(*a), hitMin - pad, hitMax + pad});
            } else {
                scratchBodies.push_back(RecordOf(*a));
            }
        }
    }
    for (const Hit& hit : scratchHits) {
        if (bodies[hit.cluster].alive && bodies[hit.cluster].isCluster &&
            bodies[hit.cluster].motion == Motion::Resting) {
            BreakClusterWhere(hit.cluster, hit.low, hit.high);
        }
    }
    scratchHits.clear();
    for (std::uint32_t index : scratchBodies) {
        if (bodies[index].alive && bodies[index].motion == Motion::Resting) {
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
    // Still since the step before: under a hundredth of the tree margin, and a tenth of a degree.
    const float still = 0.01f * treeMargin;
    const float stillCos = std::cos(0.5f * 0.0017f);
    for (std::uint32_t index : moving) {
        BodyRecord& body = bodies[index];
        btRigidBody& rigidBody = *body.rigidBody;
        const btTransform& pose = rigidBody.getWorldTransform();
        const bool barelyMoved = (pose.getOrigin() - body.lastOrigin).length2() < still * still &&
                                 std::abs(pose.getRotation().dot(body.lastRotation)) > stillCos;
        body.lastOrigin = pose.getOrigin();
        body.lastRotation = pose.getRotation();
        rigidBody.setUserIndex(barelyMoved ? rigidBody.getUserIndex() | PACK_STILL_BIT
                                           : rigidBody.getUserIndex() & ~PACK_STILL_BIT);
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
                    if (bodies[RecordOf(resting)].isCluster) {
                        Hit hit{RecordOf(resting), {}, {}};
                        presser.getCollisionShape()->getAabb(presser.getWorldTransform(), hit.low, hit.high);
                        const btVector3 pad(contactThreshold, contactThreshold, contactThreshold);
                        hit.low -= pad;
                        hit.high += pad;
                        scratchHits.push_back(hit);
                    }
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
    // A cluster come to rest on a support under only some of its bottom pieces could not stand
    // as separate pieces: they are let go one by one (their support is checked at the step).
    for (std::uint32_t index : scratchBodies) {
        if (bodies[index].alive && bodies[index].isCluster && BottomMembersSupport(index) != Support::All) {
            DissolveCluster(index);
        }
    }
    for (std::uint32_t index : scratchPressed) {
        if (bodies[index].alive && !bodies[index].isCluster && bodies[index].motion == Motion::Resting) {
            SetMotion(index, Motion::Moving);
            WakeRestingAbove(index);
        }
    }
    // A cluster pressed into gives way only where it is pressed, as separate pieces would.
    for (const Hit& hit : scratchHits) {
        if (bodies[hit.cluster].alive && bodies[hit.cluster].isCluster &&
            bodies[hit.cluster].motion == Motion::Resting) {

            BreakClusterWhere(hit.cluster, hit.low, hit.high);
        }
    }
    scratchHits.clear();
}

} // namespace engine::physics_detail
