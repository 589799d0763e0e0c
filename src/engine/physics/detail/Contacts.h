#pragma once
// Contacts: which pairs of Bullet objects meet. Internal to the physics (Contacts.cpp).
//
// The broadphase asks PairFilter about every pair it finds, and the dispatcher asks again every
// step (SimulationImpl::FilterPair), so a change of layer, matrix or state takes effect at the next
// step: two still objects never pair, and the layer matrix decides the rest. Of the pairs that
// pass, two boxes keep a contact manifold only while they touch face to face or dig in: boxes
// apart by more than the tree margin, or meeting only along an edge or at a corner (a block's
// grid has twice as many of those neighbours as face ones), have theirs dropped. A pair neither of
// whose bodies moved since the step before (held, resting, or a moving body the rest check marked
// still) keeps the contacts it has without being tested again. Two boxes that already have a
// manifold get their contacts without Bullet's general box-box test: from the overlap of the two
// faces where the faces lie parallel (pieces of one block, a piece flat on the floor), else from
// our own box-box test (BoxContacts.h). Only contact points that touch or dig in become solver
// rows (the bodies' contact processing threshold is zero).

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

class SimulationImpl;

// Removes every pair the filter refuses while it dispatches the rest, spares boxes that do not
// touch the box-box test and its manifold, and meets boxes with our own tests.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* configuration, const SimulationImpl& simulation)
        : btCollisionDispatcher(configuration), _simulation(&simulation) {}
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& dispatchInfo,
                                   btDispatcher* dispatcher) override;

private:
    const SimulationImpl* _simulation;
};

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const SimulationImpl& simulation) : _simulation(&simulation) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const SimulationImpl* _simulation;
};

} // namespace engine::physics_detail
