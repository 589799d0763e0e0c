// Contacts: which pairs of Bullet objects the solver sees, and which of them get a contact manifold.
// See Contacts.h and the contacts part of SimulationImpl.h.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/physics/detail/BoxContacts.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/SimulationImpl.h"

namespace engine::physics_detail {

namespace {

// True when two boxes need no contact manifold: further apart than `gap` along one of their six
// face axes, or only touching along an edge or a corner (within `slop` on two face axes of one of
// them). Boxes next to each other in a pile share fat bounds with many neighbours they do not
// touch, and a block's grid has twice as many edge and corner neighbours as face ones; those
// carry no weight, and one that digs in deeper than `slop` gets its manifold back.
bool BoxesApart(const btCollisionObject& a, const btCollisionObject& b, btScalar gap, btScalar slop) {
    const auto& boxA = static_cast<const btBoxShape&>(*a.getCollisionShape());
    const auto& boxB = static_cast<const btBoxShape&>(*b.getCollisionShape());
    const btVector3 ha = boxA.getHalfExtentsWithMargin();
    const btVector3 hb = boxB.getHalfExtentsWithMargin();
    const btMatrix3x3& ra = a.getWorldTransform().getBasis();
    const btMatrix3x3& rb = b.getWorldTransform().getBasis();
    const btVector3 d = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    const btMatrix3x3 r = ra.transposeTimes(rb); // b's axes in a's frame
    const btVector3 inA = d * ra;
    int touchingA = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar reach = hb[0] * btFabs(r[i][0]) + hb[1] * btFabs(r[i][1]) + hb[2] * btFabs(r[i][2]);
        const btScalar separation = btFabs(inA[i]) - ha[i] - reach;
        if (separation > gap) {
            return true;
        }
        touchingA += separation > -slop ? 1 : 0;
    }
    const btVector3 inB = d * rb;
    int touchingB = 0;
    for (int j = 0; j < 3; ++j) {
        const btScalar reach = ha[0] * btFabs(r[0][j]) + ha[1] * btFabs(r[1][j]) + ha[2] * btFabs(r[2][j]);
        const btScalar separation = btFabs(inB[j]) - hb[j] - reach;
        if (separation > gap) {
            return true;
        }
        touchingB += separation > -slop ? 1 : 0;
    }
    return touchingA >= 2 || touchingB >= 2;
}

// Contacts of two boxes whose faces are parallel (within a degree or two: pieces of one block, a
// piece lying flat on the floor or on another), written into `result`'s manifold. Such boxes meet
// face to face along the face axis they dig least into, over the overlap of the two faces; the
// general box-box test finds the same thing through fifteen axes and a clipped polygon. False
// (nothing written) when the boxes are turned against each other or do not overlap.
bool AlignedBoxContacts(const btCollisionObject& a, const btCollisionObject& b, btManifoldResult& result) {
    // cos(1.5 degrees): a corner of a piece reaches past its neighbour's face by under 1/40 of its edge.
    constexpr btScalar ALIGNED = 0.99966f;
    const btVector3 ha = static_cast<const btBoxShape&>(*a.getCollisionShape()).getHalfExtentsWithMargin();
    const btVector3 hb = static_cast<const btBoxShape&>(*b.getCollisionShape()).getHalfExtentsWithMargin();
    const btMatrix3x3& ra = a.getWorldTransform().getBasis();
    const btMatrix3x3& rb = b.getWorldTransform().getBasis();
    const btMatrix3x3 r = ra.transposeTimes(rb); // b's axes in a's frame
    int partner[3] = {0, 0, 0};                  // b's axis parallel to each of a's
    for (int i = 0; i < 3; ++i) {
        int best = 0;
        for (int j = 1; j < 3; ++j) {
            if (btFabs(r[i][j]) > btFabs(r[i][best])) {
                best = j;
            }
        }
        if (btFabs(r[i][best]) < ALIGNED) {
            return false;
        }
        partner[i] = best;
    }
    const btVector3 d = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    const btVector3 inA = d * ra;
    int axis = -1;
    btScalar least = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        const btScalar reach = hb[0] * btFabs(r[i][0]) + hb[1] * btFabs(r[i][1]) + hb[2] * btFabs(r[i][2]);
        const btScalar separation = btFabs(inA[i]) - ha[i] - reach;
        if (separation >= 0.0f) {
            return false;
        }
        if (separation > least) {
            least = separation;
            axis = i;
        }
    }
    // The normal from a towards b, a's face on it, and b's face turned towards it.
    const btScalar side = inA[axis] >= 0.0f ? 1.0f : -1.0f;
    const btVector3 normal = ra.getColumn(axis) * side;
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    const btVector3 axisU = ra.getColumn(u);
    const btVector3 axisV = ra.getColumn(v);
    const btVector3 faceA = a.getWorldTransform().getOrigin() + normal * ha[axis];
    const int j = partner[axis];
    const btVector3 normalB = rb.getColumn(j) * (r[axis][j] * side > 0.0f ? -1.0f : 1.0f);
    const btVector3 faceB = b.getWorldTransform().getOrigin() + normalB * hb[j];
    // b's face over a's face's axes: its centre and half size there (its edges run along them).
    const btScalar centreU = (faceB - faceA).dot(axisU);
    const btScalar centreV = (faceB - faceA).dot(axisV);
    const btScalar halfU = hb[partner[u]];
    const btScalar halfV = hb[partner[v]];
    const btScalar lowU = btMax(-ha[u], centreU - halfU);
    const btScalar highU = btMin(ha[u], centreU + halfU);
    const btScalar lowV = btMax(-ha[v], centreV - halfV);
    const btScalar highV = btMin(ha[v], centreV + halfV);
    const btScalar across = normalB.dot(normal); // about -1
    if (lowU >= highU || lowV >= highV || across > -ALIGNED) {
        return false;
    }
    const btScalar corners[4][2] = {{lowU, lowV}, {highU, lowV}, {highU, highV}, {lowU, highV}};
    for (const auto& corner : corners) {
        const btVector3 onA = faceA + axisU * corner[0] + axisV * corner[1];
        // Along the normal from a's face to b's: negative where b's face lies inside a.
        const btScalar depth = normalB.dot(faceB - onA) / across;
        if (depth < 0.0f) {
            result.addContactPoint(-normal, onA + normal * depth, depth);
        }
    }
    return true;
}

// Asks for the proxies of the pair PROXIES_AHEAD on, and for the parts of the bodies and the
// contact algorithm the pair filter and the box tests read of the pair OBJECTS_AHEAD on (whose
// proxies were asked for earlier).
void PrefetchAhead(const btBroadphasePairArray& pairs, int index) {
    constexpr int PROXIES_AHEAD = 32;
    constexpr int OBJECTS_AHEAD = 16;
    if (index + PROXIES_AHEAD < pairs.size()) {
        const btBroadphasePair& later = pairs[index + PROXIES_AHEAD];
        __builtin_prefetch(later.m_pProxy0);
        __builtin_prefetch(later.m_pProxy1);
    }
    if (index + OBJECTS_AHEAD < pairs.size()) {
        const btBroadphasePair& next = pairs[index + OBJECTS_AHEAD];
        for (const btBroadphaseProxy* proxy : {next.m_pProxy0, next.m_pProxy1}) {
            const char* object = static_cast<const char*>(proxy->m_clientObject);
            __builtin_prefetch(object); // its transform
            __builtin_prefetch(object + 64);
            __builtin_prefetch(object + 192); // its shape
            __builtin_prefetch(object + 288); // its packed state
        }
        if (next.m_algorithm != nullptr) {
            __builtin_prefetch(next.m_algorithm);
        }
    }
}

} // namespace

void FilteringDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                    const btDispatcherInfo& dispatchInfo,
                                                    btDispatcher* dispatcher) {
    class Callback : public btOverlapCallback {
    public:
        Callback(const SimulationImpl& simulation, btCollisionDispatcher& dispatcher,
                 const btDispatcherInfo& info)
            : _simulation(&simulation), _dispatcher(&dispatcher), _info(&info) {}
        bool processOverlap(btBroadphasePair& pair) override {
            const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (!_simulation->FilterPair(*a, *b)) {
                return true; // the cache drops the pair and its contacts
            }
            if (pair.m_algorithm != nullptr && StillSinceLastStep(*a) && StillSinceLastStep(*b)) {
                return false; // nothing moved: the contacts found last step still hold
            }
            if (a->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                b->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                BoxesApart(*a, *b, _simulation->treeMargin, 0.5f * _simulation->treeMargin)) {
                if (pair.m_algorithm != nullptr) {
                    pair.m_algorithm->~btCollisionAlgorithm();
                    _dispatcher->freeCollisionAlgorithm(pair.m_algorithm);
                    pair.m_algorithm = nullptr;
                }
                return false;
            }
            if (pair.m_algorithm != nullptr && IsBoxPair(*a, *b) && LeanContacts(pair, *a, *b)) {
                return false;
            }
            btCollisionDispatcher::defaultNearCallback(pair, *_dispatcher, *_info);
            return false;
        }

    private:
        static btVector3 HalfSize(const btCollisionObject& box) {
            return static_cast<const btBoxShape&>(*box.getCollisionShape()).getHalfExtentsWithMargin();
        }
        static bool IsBoxPair(const btCollisionObject& a, const btCollisionObject& b) {
            return a.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                   b.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
        }
        // The contacts of two boxes into the manifold Bullet made for the pair at their first
        // meeting: over their faces' overlap where they lie parallel, else by our own box-box test;
        // false where Bullet's own test must run.
        bool LeanContacts(btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b) {
            _manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(_manifolds);
            if (_manifolds.size() != 1) {
                return false;
            }
            const btCollisionObjectWrapper wrapA(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(),
                                                 -1, -1);
            const btCollisionObjectWrapper wrapB(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(),
                                                 -1, -1);
            btManifoldResult result(&wrapA, &wrapB);
            result.setPersistentManifold(_manifolds[0]);
            if (!AlignedBoxContacts(a, b, result)) {
                BoxBoxContacts(a.getWorldTransform(), HalfSize(a), b.getWorldTransform(), HalfSize(b),
                               result);
            }
            result.refreshContactPoints();
            return true;
        }

        const SimulationImpl* _simulation;
        btCollisionDispatcher* _dispatcher;
        const btDispatcherInfo* _info;
        btManifoldArray _manifolds;
    };
    Callback callback(*_simulation, *this, dispatchInfo);
    if (pairCache->hasDeferredRemoval() || dispatchInfo.m_deterministicOverlappingPairs) {
        pairCache->processAllOverlappingPairs(&callback, dispatcher, dispatchInfo);
        return;
    }
    // Bullet's own pass over the pairs, in the same order with the same removals, only asking the
    // memory for the bodies of the pairs a little ahead: tens of thousands of pairs each touch two
    // bodies scattered over the heap (it saves a few percent of a step of thousands of pieces).
    btBroadphasePairArray& pairs = pairCache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size();) {
        PrefetchAhead(pairs, i);
        btBroadphasePair& pair = pairs[i];
        if (callback.processOverlap(pair)) {
            pairCache->removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
        } else {
            ++i;
        }
    }
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    return _simulation->FilterPair(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                   *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
}

void SimulationImpl::Pack(btCollisionObject& object, Motion motion, int layer, bool solid) const {
    const int kind = (object.getUserIndex() >> PACK_KIND_SHIFT) & 0x3;
    object.setUserIndex((kind << PACK_KIND_SHIFT) | (solid ? PACK_SOLID_BIT : 0) |
                        (static_cast<int>(motion) << PACK_MOTION_SHIFT) | (layer & PACK_LAYER_BITS));
}

void SimulationImpl::PackBody(BodyRecord& body) const {
    Pack(*body.rigidBody, body.motion, body.layer, body.solidCount > 0);
}

bool SimulationImpl::FilterPair(const btCollisionObject& a, const btCollisionObject& b) const {
    if (!IsSolid(a) || !IsSolid(b)) {
        return false;
    }
    const Motion ma = MotionOf(a);
    const Motion mb = MotionOf(b);
    if (ma != Motion::Moving && mb != Motion::Moving) {
        // Nothing to solve; a kinematic body still needs to see the resting bodies it runs into so
        // that it can wake them.
        const bool kinematicMeetsResting = (ma == Motion::Kinematic && mb == Motion::Resting) ||
                                           (ma == Motion::Resting && mb == Motion::Kinematic);
        if (!kinematicMeetsResting) {
            return false;
        }
    }
    return matrix.Collides(LayerOf(a), LayerOf(b));
}

} // namespace engine::physics_detail
