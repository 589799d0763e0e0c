// Cluster breaks: where a cluster gives its pieces their own bodies back because something would
// part them. See SimulationImpl.h (the clusters part) for the rules.

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/SimulationImpl.h"

namespace engine::physics_detail {

namespace {

// The overlap of two boxes along each axis (negative where they are apart).
btVector3 Overlaps(const btVector3& minA, const btVector3& maxA, const btVector3& minB,
                   const btVector3& maxB) {
    btVector3 overlap;
    for (int a = 0; a < 3; ++a) {
        overlap[a] = std::min(maxA[a], maxB[a]) - std::max(minA[a], minB[a]);
    }
    return overlap;
}

// Whatever the box would run into this step at more than the break speed, judged along the
// axis the two boxes would overlap least (the way the contact would push them); or faster
// than a turn may be, where what it meets would not cover its whole face and so would stop
// some of its pieces and not the others.
class Meet : public btBroadphaseAabbCallback {
public:
    Meet(const SimulationImpl& simulation, int layer, const btCollisionObject* self, const btVector3& low,
         const btVector3& high, const btVector3& velocity, float deltaTime, float breakSpeed, float turnLimit)
        : _simulation(&simulation), _layer(layer), _self(self), _low(low), _high(high), _velocity(velocity),
          _deltaTime(deltaTime), _breakSpeed(breakSpeed), _turnLimit(turnLimit) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == _self || !IsSolid(*other) || !_simulation->matrix.Collides(_layer, LayerOf(*other))) {
            return true;
        }
        btVector3 otherVelocity(0.0f, 0.0f, 0.0f);
        const Motion motion = MotionOf(*other);
        if (KindOf(*other) == ObjectKind::Body && (motion == Motion::Moving || motion == Motion::Kinematic)) {
            otherVelocity = static_cast<const btRigidBody*>(other)->getLinearVelocity();
        }
        const btVector3 relative = _velocity - otherVelocity;
        if (relative.length2() <= _turnLimit * _turnLimit) {
            return true;
        }
        btVector3 otherLow;
        btVector3 otherHigh;
        other->getCollisionShape()->getAabb(other->getWorldTransform(), otherLow, otherHigh);
        const btVector3 move = relative * _deltaTime;
        const btVector3 after = Overlaps(_low + move, _high + move, otherLow, otherHigh);
        if (after.x() <= 0.0f || after.y() <= 0.0f || after.z() <= 0.0f) {
            return true;
        }
        const int axis = after.minAxis();
        const btScalar side = (otherLow[axis] + otherHigh[axis]) - (_low[axis] + _high[axis]);
        const btScalar approach = side >= 0.0f ? relative[axis] : -relative[axis];
        bool wholeFace = true;
        for (int a = 0; a < 3; ++a) {
            wholeFace = wholeFace && (a == axis || after[a] >= (_high[a] - _low[a]) * btScalar(0.99));
        }
        if (approach > _breakSpeed || (!wholeFace && approach > _turnLimit)) {
            found = true;
            return false;
        }
        return true;
    }
    bool found = false;

private:
    const SimulationImpl* _simulation;
    int _layer;
    const btCollisionObject* _self; // the cluster itself, or none for a box not yet formed
    btVector3 _low;
    btVector3 _high;
    btVector3 _velocity;
    float _deltaTime;
    float _breakSpeed;
    float _turnLimit;
};

} // namespace

bool SimulationImpl::WouldMeet(int layer, const btCollisionObject* self, const btVector3& low,
                               const btVector3& high, const btVector3& velocity, float deltaTime) const {
    const btVector3 travel = velocity * deltaTime;
    // Anything that may reach the box this step, up to a fast ball's travel.
    constexpr btScalar FASTEST = 30.0f; // units per second
    const btScalar reach = contactThreshold + FASTEST * deltaTime;
    const btVector3 pad(reach, reach, reach);
    btVector3 queryLow = low;
    btVector3 queryHigh = high;
    queryLow.setMin(low + travel);
    queryHigh.setMax(high + travel);
    Meet meet(*this, layer, self, low, high, velocity, deltaTime, settings.clusterBreakSpeed, TurnLimit());
    if (!fastMovers.listed) {
        broadphase->aabbTest(queryLow - pad, queryHigh + pad, meet);
        return meet.found;
    }
    // What still or slow can reach the box only from as far as the fastest of them goes in a step;
    // the few faster movers are tested against the whole reach, as they would be found there.
    const btScalar nearReach = contactThreshold + std::min(FASTEST, fastMovers.slowSpeed) * deltaTime;
    const btVector3 nearPad(nearReach, nearReach, nearReach);
    broadphase->aabbTest(queryLow - nearPad, queryHigh + nearPad, meet);
    const btDbvtVolume whole = btDbvtVolume::FromMM(queryLow - pad, queryHigh + pad);
    for (std::size_t i = 0; i < fastMovers.fast.size() && !meet.found; ++i) {
        const auto* proxy = static_cast<const btDbvtProxy*>(fastMovers.fast[i]->getBroadphaseHandle());
        if (proxy != nullptr && proxy->leaf != nullptr && Intersect(proxy->leaf->volume, whole)) {
            meet.process(proxy);
        }
    }
    return meet.found;
}

void SimulationImpl::ListFastMovers() {
    // The fastest few: few enough to test one by one, so that the rest bound everyone else's speed.
    constexpr std::size_t FEW = 16;
    fastMovers.fast.clear();
    fastMovers.speeds.clear();
    const btCollisionObjectArray& listed = world->getCollisionObjectArray();
    for (int i = 0; i < listed.size(); ++i) {
        const btCollisionObject& object = *listed[i];
        const Motion motion = MotionOf(object);
        if (KindOf(object) == ObjectKind::Body && (motion == Motion::Moving || motion == Motion::Kinematic)) {
            fastMovers.speeds.push_back(
                {static_cast<const btRigidBody&>(object).getLinearVelocity().length2(), &object});
        }
    }
    auto& speeds = fastMovers.speeds;
    fastMovers.slowSpeed = 0.0f;
    if (speeds.size() > FEW) {
        const auto byFaster = [](const auto& a, const auto& b) { return a.first > b.first; };
        std::nth_element(speeds.begin(), speeds.begin() + FEW, speeds.end(), byFaster);
        fastMovers.slowSpeed = std::sqrt(speeds[FEW].first);
        speeds.resize(FEW);
    }
    for (const auto& [speed, object] : speeds) {
        fastMovers.fast.push_back(object);
    }
    fastMovers.listed = true;
}

void SimulationImpl::BreakClustersAboutToMeet(float deltaTime) {
    clusterVelocities.clear();
    if (clusterCount == 0) {
        return;
    }
    FlushFixedProxies();
    scratchBodies.clear();
    for (const std::uint32_t index : moving) {
        if (bodies[index].isCluster) {
            scratchBodies.push_back(index);
        }
    }
    ListFastMovers();
    for (const std::uint32_t index : scratchBodies) {
        const BodyRecord& cluster = bodies[index];
        const btRigidBody& rb = *cluster.rigidBody;
        const btVector3 velocity = rb.getLinearVelocity();
        btVector3 low;
        btVector3 high;
        rb.getCollisionShape()->getAabb(rb.getWorldTransform(), low, high);
        if (WouldMeet(rb.getUserIndex() & PACK_LAYER_BITS, &rb, low, high, velocity, deltaTime)) {
            scratchPressed.push_back(index);
        } else {
            clusterVelocities.push_back({index, velocity, rb.getAngularVelocity()});
        }
    }
    fastMovers.listed = false;
    for (const std::uint32_t index : scratchPressed) {
        if (bodies[index].alive && bodies[index].isCluster) {
            DissolveCluster(index);
        }
    }
    scratchPressed.clear();
    scratchBodies.clear();
}

void SimulationImpl::BreakClustersParted(float deltaTime) {
    if (clusterVelocities.empty()) {
        return;
    }
    const float breakSpeed = settings.clusterBreakSpeed;
    const float turnLimit = TurnLimit();
    scratchPressed.clear();
    for (const ClusterVelocity& before : clusterVelocities) {
        const BodyRecord& cluster = bodies[before.index];
        if (!cluster.alive || !cluster.isCluster || cluster.motion != Motion::Moving) {
            continue;
        }
        const btRigidBody& rb = *cluster.rigidBody;
        // What the step would have done to the cluster with nothing touching it: gravity and drag.
        const btScalar keep = std::pow(btScalar(1) - rb.getLinearDamping(), deltaTime);
        const btScalar keepSpin = std::pow(btScalar(1) - rb.getAngularDamping(), deltaTime);
        const btVector3 gravity =
            cluster.useGravity ? ToBt(settings.gravity) * deltaTime : btVector3(0, 0, 0);
        const btVector3 pushed = rb.getLinearVelocity() - (before.linear * keep + gravity);
        const btVector3 turned = rb.getAngularVelocity() - before.angular * keepSpin;
        const btScalar reach =
            static_cast<const btBoxShape*>(rb.getCollisionShape())->getHalfExtentsWithMargin().length();
        // A contact that pushed it hard (a landing, a hit) or turned it would have moved its pieces
        // apart; so would a lean its bottom piece could not stand.
        if (pushed.length() > breakSpeed || turned.length() * reach > turnLimit ||
            LeansPastTipping(cluster)) {
            scratchPressed.push_back(before.index);
        }
    }
    for (const std::uint32_t index : scratchPressed) {
        if (bodies[index].alive && bodies[index].isCluster) {
            DissolveCluster(index);
        }
    }
    scratchPressed.clear();
    clusterVelocities.clear();
}

bool SimulationImpl::LeansPastTipping(const BodyRecord& cluster) const {
    if (cluster.members.empty() || glm::length(settings.gravity) <= 0.0f) {
        return false;
    }
    const btMatrix3x3& basis = cluster.rigidBody->getWorldTransform().getBasis();
    const btVector3 up = ToBt(Up());
    int vertical = 0;
    btScalar best = 0.0f;
    for (int a = 0; a < 3; ++a) {
        const btScalar along = std::abs(basis.getColumn(a).dot(up));
        if (along > best) {
            best = along;
            vertical = a;
        }
    }
    const btCollisionShape& piece = *bodies[cluster.members[0]].rigidBody->getCollisionShape();
    if (piece.getShapeType() != BOX_SHAPE_PROXYTYPE) {
        return true;
    }
    const btVector3 half = static_cast<const btBoxShape&>(piece).getHalfExtentsWithMargin();
    const btScalar narrow = std::min(half[(vertical + 1) % 3], half[(vertical + 2) % 3]);
    // A bottom piece tips once the centre of the column it carries passes over its edge: a lean of
    // atan(its half width / the column's half height).
    const btVector3 box =
        static_cast<const btBoxShape*>(cluster.rigidBody->getCollisionShape())->getHalfExtentsWithMargin();
    const btScalar tip = std::atan2(narrow, box[vertical]);
    return std::acos(std::min(best, btScalar(1))) > tip;
}

SimulationImpl::Support SimulationImpl::BottomMembersSupport(std::uint32_t clusterIndex) const {
    const BodyRecord& cluster = bodies[clusterIndex];
    if (glm::length(settings.gravity) <= 0.0f) {
        return Support::All;
    }
    const btTransform& frame = cluster.rigidBody->getWorldTransform();
    const btVector3 up = ToBt(Up());
    btScalar lowest = 0.0f;
    bool first = true;
    for (const std::uint32_t m : cluster.members) {
        const btScalar height = (frame * bodies[m].inCluster.getOrigin()).dot(up);
        lowest = first ? height : std::min(lowest, height);
        first = false;
    }
    int bottom = 0;
    int held = 0;
    for (const std::uint32_t m : cluster.members) {
        const btTransform pose = frame * bodies[m].inCluster;
        if (pose.getOrigin().dot(up) > lowest + contactThreshold) {
            continue; // it stands on a piece of its own cluster
        }
        ++bottom;
        held += IsSupportedAt(*cluster.rigidBody, *bodies[m].rigidBody->getCollisionShape(), pose) ? 1 : 0;
    }
    return held == bottom ? Support::All : (held == 0 ? Support::None : Support::Some);
}

} // namespace engine::physics_detail
