// The broadphase: proxies of still objects in the fixed tree (built together), moving ones in
// the dynamic tree, and how a changed object is offered its pairs again. See SimulationImpl.h.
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

bool IsStillMotion(Motion motion) {
    return motion == Motion::Held || motion == Motion::Resting;
}

// The object's bounds as its proxy holds them: its shape's box, padded by the contact threshold.
void PaddedBounds(const btCollisionObject& object, btScalar pad, btVector3& minimum, btVector3& maximum) {
    object.getCollisionShape()->getAabb(object.getWorldTransform(), minimum, maximum);
    const btVector3 padding(pad, pad, pad);
    minimum -= padding;
    maximum += padding;
}

} // namespace

void SimulationImpl::AddProxy(btCollisionObject& object) {
    btVector3 minimum;
    btVector3 maximum;
    PaddedBounds(object, contactThreshold, minimum, maximum);
    if (IsStillMotion(MotionOf(object))) {
        // The broadphase would insert a still object into its dynamic tree and move it to the fixed
        // one two steps later: two tree insertions and a removal per piece of a block. It goes
        // to the fixed tree instead (with the other new still proxies, see FlushFixedProxies), and
        // pairs only with the moving bodies.
        auto* proxy =
            new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(minimum, maximum, &object, 1, -1);
        proxy->m_uniqueId = ++broadphase->m_gid;
        proxy->stage = btDbvtBroadphase::STAGECOUNT;
        proxy->leaf = nullptr;
        btDbvtProxy*& fixedList = broadphase->m_stageRoots[btDbvtBroadphase::STAGECOUNT];
        proxy->links[0] = nullptr;
        proxy->links[1] = fixedList;
        if (fixedList != nullptr) {
            fixedList->links[0] = proxy;
        }
        fixedList = proxy;
        object.setBroadphaseHandle(proxy);
        pendingFixed.push_back(proxy);
        return;
    }
    object.setBroadphaseHandle(broadphase->createProxy(
        minimum, maximum, object.getCollisionShape()->getShapeType(), &object, 1, -1, dispatcher.get()));
}

namespace {

btDbvtNode* NewNode() {
    // As btDbvt allocates its own nodes: it frees them one by one when leaves leave.
    return new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
}

// A balanced tree over the leaves: each node splits its leaves in two halves along the axis on
// which their centres spread most. (Cheaper builds along a Morton curve made the trees slower to
// query: a sphere sweeping through a block of 16,384 pieces cost some 10 % more per step.)
btDbvtNode* BuildTopDown(SimulationImpl::PendingLeaf* begin, SimulationImpl::PendingLeaf* end) {
    if (end - begin == 1) {
        return begin->node;
    }
    float low[3] = {begin->centre[0], begin->centre[1], begin->centre[2]};
    float high[3] = {low[0], low[1], low[2]};
    for (const SimulationImpl::PendingLeaf* leaf = begin + 1; leaf != end; ++leaf) {
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], leaf->centre[a]);
            high[a] = std::max(high[a], leaf->centre[a]);
        }
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (high[a] - low[a] > high[axis] - low[axis]) {
            axis = a;
        }
    }
    SimulationImpl::PendingLeaf* middle = begin + (end - begin) / 2;
    std::nth_element(begin, middle, end,
                     [axis](const auto& a, const auto& b) { return a.centre[axis] < b.centre[axis]; });
    btDbvtNode* node = NewNode();
    node->parent = nullptr;
    node->childs[0] = BuildTopDown(begin, middle);
    node->childs[1] = BuildTopDown(middle, end);
    node->childs[0]->parent = node;
    node->childs[1]->parent = node;
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

} // namespace

void SimulationImpl::InsertPendingFixed() {
    // Past this many new leaves one balanced build beats inserting them one by one: an insertion
    // walks the tree from its root, and a block's pieces, inserted in grid order, make it deep.
    constexpr std::size_t BUILD_TOGETHER = 32;
    btDbvt& tree = broadphase->m_sets[btDbvtBroadphase::FIXED_SET];
    if (pendingFixed.size() < BUILD_TOGETHER) {
        for (btDbvtProxy* proxy : pendingFixed) {
            proxy->leaf = tree.insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
        }
    } else {
        scratchLeaves.clear();
        scratchLeaves.reserve(pendingFixed.size());
        for (btDbvtProxy* proxy : pendingFixed) {
            btDbvtNode* leaf = NewNode();
            leaf->volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
            leaf->parent = nullptr;
            leaf->data = proxy;
            leaf->childs[1] = nullptr;
            proxy->leaf = leaf;
            // A centre that is not a number would break the ordering the split relies on.
            const btVector3 centre = (proxy->m_aabbMin + proxy->m_aabbMax) * btScalar(0.5);
            SimulationImpl::PendingLeaf pending{{0.0f, 0.0f, 0.0f}, leaf};
            for (int axis = 0; axis < 3; ++axis) {
                pending.centre[axis] = std::isfinite(centre[axis]) ? static_cast<float>(centre[axis]) : 0.0f;
            }
            scratchLeaves.push_back(pending);
        }
        btDbvtNode* built = BuildTopDown(scratchLeaves.data(), scratchLeaves.data() + scratchLeaves.size());
        if (tree.m_root == nullptr) {
            tree.m_root = built;
        } else {
            // Beside what the tree held: the step's incremental tidying mixes the two over time.
            btDbvtNode* join = NewNode();
            join->parent = nullptr;
            join->childs[0] = tree.m_root;
            join->childs[1] = built;
            Merge(tree.m_root->volume, built->volume, join->volume);
            tree.m_root->parent = join;
            built->parent = join;
            tree.m_root = join;
        }
        tree.m_leaves += static_cast<int>(pendingFixed.size());
        scratchLeaves.clear();
    }
    // As after the broadphase's own move: the fixed tree is tidied a little at each step.
    broadphase->m_fixedleft = tree.m_leaves;
    // Taken first: offering pairs reads the tree, which must not find this list again.
    scratchProxies.swap(pendingFixed);
    pendingFixed.clear();
    for (btDbvtProxy* proxy : scratchProxies) {
        Recollide(*static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    scratchProxies.clear();
}

bool SimulationImpl::NeedsProxy(const BodyRecord& body) const {
    return body.motion != Motion::Carried && (body.solidCount > 0 || !IsStillMotion(body.motion));
}

bool SimulationImpl::EnsureProxy(BodyRecord& body) {
    if (body.rigidBody->getBroadphaseHandle() != nullptr || !NeedsProxy(body)) {
        return false;
    }
    AddProxy(*body.rigidBody);
    return true;
}

void SimulationImpl::RemoveProxy(btCollisionObject& object) {
    FlushFixedProxies();
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        broadphase->destroyProxy(proxy, dispatcher.get());
        object.setBroadphaseHandle(nullptr);
    }
}

void SimulationImpl::RemoveProxyWithoutPairs(btCollisionObject& object) {
    FlushFixedProxies();
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    if (proxy == nullptr) {
        return;
    }
    // As the broadphase's own removal does, less its walk over the pairs.
    const bool fixed = proxy->stage == btDbvtBroadphase::STAGECOUNT;
    broadphase->m_sets[fixed ? btDbvtBroadphase::FIXED_SET : btDbvtBroadphase::DYNAMIC_SET].remove(
        proxy->leaf);
    btDbvtProxy*& list = broadphase->m_stageRoots[proxy->stage];
    if (proxy->links[0] != nullptr) {
        proxy->links[0]->links[1] = proxy->links[1];
    } else {
        list = proxy->links[1];
    }
    if (proxy->links[1] != nullptr) {
        proxy->links[1]->links[0] = proxy->links[0];
    }
    btAlignedFree(proxy);
    broadphase->m_needcleanup = true;
    object.setBroadphaseHandle(nullptr);
}

void SimulationImpl::UpdateProxyBounds(btCollisionObject& object) {
    FlushFixedProxies();
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    if (proxy == nullptr) {
        return;
    }
    btVector3 minimum;
    btVector3 maximum;
    PaddedBounds(object, contactThreshold, minimum, maximum);
    const bool still = IsStillMotion(MotionOf(object));
    if (still && proxy->stage == btDbvtBroadphase::STAGECOUNT) {
        // The broadphase would move it back into the dynamic tree and search both trees for it;
        // a still object stays in the fixed tree and is offered the moving bodies only.
        btDbvtVolume volume = btDbvtVolume::FromMM(minimum, maximum);
        broadphase->m_sets[btDbvtBroadphase::FIXED_SET].update(proxy->leaf, volume);
        proxy->m_aabbMin = minimum;
        proxy->m_aabbMax = maximum;
        broadphase->m_needcleanup = true; // pairs it left are dropped at the next step
        Recollide(object);
        return;
    }
    const bool fewMoving = PairsWithFewMoving(object);
    broadphase->m_deferedcollide = fewMoving;
    const TreeMarginScope margin(treeMargin);
    broadphase->setAabb(proxy, minimum, maximum, dispatcher.get());
    broadphase->m_deferedcollide = false;
    if (fewMoving) {
        OfferMovingPairs(object);
    }
}

bool SimulationImpl::PairsWithFewMoving(const btCollisionObject& object) const {
    // Past this many moving bodies the trees' search is the cheaper one.
    constexpr std::size_t FEW_MOVING = 64;
    const Motion motion = MotionOf(object);
    return (motion == Motion::Held || motion == Motion::Resting) && kinematicCount == 0 &&
           moving.size() <= FEW_MOVING;
}

void SimulationImpl::OfferMovingPairs(btCollisionObject& object) {
    FlushFixedProxies();
    auto* self = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    if (self == nullptr || !IsSolid(object) || moving.empty()) {
        return;
    }
    btOverlappingPairCache& cache = *broadphase->getOverlappingPairCache();
    for (const std::uint32_t index : moving) {
        auto* other = static_cast<btDbvtProxy*>(bodies[index].rigidBody->getBroadphaseHandle());
        if (other != nullptr && other != self && Intersect(self->leaf->volume, other->leaf->volume)) {
            cache.addOverlappingPair(self, other);
            ++broadphase->m_newpairs;
        }
    }
}

void SimulationImpl::Recollide(btCollisionObject& object) {
    FlushFixedProxies();
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy == nullptr || !IsSolid(object)) {
        return;
    }
    if (PairsWithFewMoving(object)) {
        OfferMovingPairs(object);
        return;
    }
    class Offer : public btBroadphaseAabbCallback, public btDbvt::ICollide {
    public:
        Offer(btBroadphaseProxy& self, btOverlappingPairCache& cache) : _self(&self), _cache(&cache) {}
        bool process(const btBroadphaseProxy* other) override {
            if (other != _self) {
                _cache->addOverlappingPair(_self, const_cast<btBroadphaseProxy*>(other));
            }
            return true;
        }
        using btDbvt::ICollide::Process;
        void Process(const btDbvtNode* leaf) { process(static_cast<const btBroadphaseProxy*>(leaf->data)); }

    private:
        btBroadphaseProxy* _self;
        btOverlappingPairCache* _cache;
    };
    Offer offer(*proxy, *broadphase->getOverlappingPairCache());
    const Motion motion = MotionOf(object);
    if (!IsStillMotion(motion) || kinematicCount > 0) {
        // A kinematic body that stood still for a while sits in the fixed tree.
        broadphase->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, offer);
    } else {
        // A still object only pairs with moving ones, and those live in the dynamic tree.
        const btDbvtVolume volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
        broadphase->m_sets[0].collideTV(broadphase->m_sets[0].m_root, volume, offer);
    }
}

} // namespace engine::physics_detail
