#include "engine/physics/detail/SimulationImpl.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/physics/detail/BulletMath.h"

namespace engine::physics_detail {

// =============================================================================================
// [SECTION] Bullet subclasses

void DynamicsWorld::Enlist(btRigidBody& body, bool simulated) {
    body.setWorldArrayIndex(m_collisionObjects.size());
    m_collisionObjects.push_back(&body);
    if (simulated) {
        body.setUserIndex3(m_nonStaticRigidBodies.size());
        m_nonStaticRigidBodies.push_back(&body);
    } else {
        body.setUserIndex3(-1);
    }
}

void DynamicsWorld::Delist(btRigidBody& body) {
    // Swap-removals keep this O(1); the arrays' order only decides the solver's order.
    const int objectIndex = body.getWorldArrayIndex();
    if (objectIndex >= 0 && objectIndex < m_collisionObjects.size()) {
        btCollisionObject* last = m_collisionObjects[m_collisionObjects.size() - 1];
        m_collisionObjects[objectIndex] = last;
        last->setWorldArrayIndex(objectIndex);
        m_collisionObjects.pop_back();
    }
    body.setWorldArrayIndex(-1);
    const int bodyIndex = body.getUserIndex3();
    if (bodyIndex >= 0 && bodyIndex < m_nonStaticRigidBodies.size()) {
        btRigidBody* last = m_nonStaticRigidBodies[m_nonStaticRigidBodies.size() - 1];
        m_nonStaticRigidBodies[bodyIndex] = last;
        last->setUserIndex3(bodyIndex);
        m_nonStaticRigidBodies.pop_back();
    }
    body.setUserIndex3(-1);
    // Islands are numbered for listed bodies only; a stale number would hand this body's contacts
    // to an island that no longer holds the body that touches it.
    body.setIslandTag(-1);
    body.setCompanionId(-1);
}

namespace {

// True when two boxes are further apart than `gap` along one of their six face axes. Boxes next to
// each other in a pile share fat bounds with many neighbours they do not touch; this spares those
// pairs the full box-box test and their contact manifolds.
bool BoxesApart(const btCollisionObject& a, const btCollisionObject& b, btScalar gap) {
    const auto& boxA = static_cast<const btBoxShape&>(*a.getCollisionShape());
    const auto& boxB = static_cast<const btBoxShape&>(*b.getCollisionShape());
    const btVector3 ha = boxA.getHalfExtentsWithMargin();
    const btVector3 hb = boxB.getHalfExtentsWithMargin();
    const btMatrix3x3& ra = a.getWorldTransform().getBasis();
    const btMatrix3x3& rb = b.getWorldTransform().getBasis();
    const btVector3 d = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    const btMatrix3x3 r = ra.transposeTimes(rb); // b's axes in a's frame
    const btVector3 inA = d * ra;
    for (int i = 0; i < 3; ++i) {
        const btScalar reach = hb[0] * btFabs(r[i][0]) + hb[1] * btFabs(r[i][1]) + hb[2] * btFabs(r[i][2]);
        if (btFabs(inA[i]) > ha[i] + reach + gap) {
            return true;
        }
    }
    const btVector3 inB = d * rb;
    for (int j = 0; j < 3; ++j) {
        const btScalar reach = ha[0] * btFabs(r[0][j]) + ha[1] * btFabs(r[1][j]) + ha[2] * btFabs(r[2][j]);
        if (btFabs(inB[j]) > hb[j] + reach + gap) {
            return true;
        }
    }
    return false;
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
            if (a->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                b->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                BoxesApart(*a, *b, 2.0f * _simulation->contactThreshold)) {
                if (pair.m_algorithm != nullptr) {
                    pair.m_algorithm->~btCollisionAlgorithm();
                    _dispatcher->freeCollisionAlgorithm(pair.m_algorithm);
                    pair.m_algorithm = nullptr;
                }
                return false;
            }
            btCollisionDispatcher::defaultNearCallback(pair, *_dispatcher, *_info);
            return false;
        }

    private:
        const SimulationImpl* _simulation;
        btCollisionDispatcher* _dispatcher;
        const btDispatcherInfo* _info;
    };
    Callback callback(*_simulation, *this, dispatchInfo);
    pairCache->processAllOverlappingPairs(&callback, dispatcher, dispatchInfo);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    return _simulation->FilterPair(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                   *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
}

// =============================================================================================
// [SECTION] Construction

SimulationImpl::SimulationImpl(PhysicsSettings settingsIn, LayerCollisionMatrix matrixIn)
    : settings(settingsIn), matrix(std::move(matrixIn)) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<FilteringDispatcher>(configuration.get(), *this);
    broadphase = std::make_unique<btDbvtBroadphase>();
    pairFilter = std::make_unique<PairFilter>(*this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                            configuration.get());
    world->setGravity(ToBt(settings.gravity));
    world->setForceUpdateAllAabbs(false);
    world->getSolverInfo().m_numIterations = settings.solverIterations;
    emptyShape = std::make_unique<btEmptyShape>();
    contactThreshold = gContactBreakingThreshold;
}

SimulationImpl::~SimulationImpl() {
    FlushFixedProxies(); // the broadphase removes proxies from their trees
    class RemoveAll : public btOverlapCallback {
    public:
        bool processOverlap(btBroadphasePair&) override { return true; }
    };
    RemoveAll removeAll;
    broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&removeAll, dispatcher.get());
    for (BodyRecord& body : bodies) {
        if (body.alive) {
            world->Delist(*body.rigidBody);
            RemoveProxy(*body.rigidBody);
        }
    }
    for (ColliderRecord& collider : colliders) {
        if (collider.alive && collider.staticObject) {
            RemoveProxy(*collider.staticObject);
        }
    }
    world.reset();
    bodies.clear();
    colliders.clear();
    shapes.clear();
    emptyShape.reset();
    solver.reset();
    broadphase.reset();
    pairFilter.reset();
    dispatcher.reset();
    configuration.reset();
}

// =============================================================================================
// [SECTION] Records

namespace {

// The live record a handle names; a stale or foreign handle is a programming error.
template <class Records, class Handle> auto& LiveRecord(Records& records, Handle handle, const char* what) {
    if (handle.index >= records.size() || !records[handle.index].alive ||
        records[handle.index].generation != handle.generation) {
        throw std::invalid_argument(std::string("PhysicsSimulation: the ") + what + " handle names no live " +
                                    what);
    }
    return records[handle.index];
}

} // namespace

BodyRecord& SimulationImpl::Body(BodyHandle handle) {
    return LiveRecord(bodies, handle, "body");
}

const BodyRecord& SimulationImpl::Body(BodyHandle handle) const {
    return LiveRecord(bodies, handle, "body");
}

ColliderRecord& SimulationImpl::Collider(ColliderHandle handle) {
    return LiveRecord(colliders, handle, "collider");
}

const ColliderRecord& SimulationImpl::Collider(ColliderHandle handle) const {
    return LiveRecord(colliders, handle, "collider");
}

std::uint32_t SimulationImpl::AllocateBodyRecord() {
    std::uint32_t index = 0;
    if (!freeBodies.empty()) {
        index = freeBodies.back();
        freeBodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(bodies.size());
        bodies.emplace_back();
    }
    BodyRecord& body = bodies[index];
    body.generation = body.generation == 0xFFFFFFFFu ? 1u : body.generation + 1u;
    body.alive = true;
    body.sequence = nextSequence++;
    body.colliders.clear();
    body.solidCount = 0;
    body.mass = 1.0f;
    body.drag = 0.0f;
    body.angularDrag = 0.05f;
    body.useGravity = true;
    body.isKinematic = false;
    body.constraints = RigidbodyConstraints::None;
    body.layer = 0;
    body.restTimer = 0.0f;
    body.settleDue = false;
    body.movingSlot = NONE;
    body.userData = nullptr;
    body.isCluster = false;
    body.members.clear();
    body.cluster = NONE;
    body.inCluster = btTransform::getIdentity();
    body.mayCluster = false;
    body.motion = Motion::Held;
    ++heldCount;

    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, emptyShape.get());
    info.m_friction = settings.friction;
    info.m_restitution = settings.restitution;
    if (body.rigidBody) {
        // A freed record keeps its Bullet body: a level's thousands of pieces reuse the last level's
        // memory instead of going through the heap one by one.
        body.rigidBody->~btRigidBody();
        new (body.rigidBody.get()) btRigidBody(info);
    } else {
        body.rigidBody = std::make_unique<btRigidBody>(info);
    }
    body.rigidBody->setUserIndex(static_cast<int>(ObjectKind::Body) << PACK_KIND_SHIFT);
    body.rigidBody->setUserIndex2(static_cast<int>(index));
    ApplyMassAndFactors(body);
    PackBody(body);
    return index;
}

// =============================================================================================
// [SECTION] Filtering

void SimulationImpl::Pack(btCollisionObject& object, Motion motion, int layer, bool solid) const {
    const int kind = object.getUserIndex() >> PACK_KIND_SHIFT;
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

// =============================================================================================
// [SECTION] Shapes and proxies

btCollisionShape* SimulationImpl::SharedShape(ColliderShape shape, const glm::vec3& halfExtents,
                                              float radius) {
    constexpr float MIN_SIZE = 1e-4f;
    std::tuple<int, float, float, float> key;
    if (shape == ColliderShape::Box) {
        const glm::vec3 h = glm::max(glm::abs(halfExtents), glm::vec3(MIN_SIZE));
        key = {0, h.x, h.y, h.z};
    } else {
        key = {1, std::max(std::abs(radius), MIN_SIZE), 0.0f, 0.0f};
    }
    auto& slot = shapes[key];
    if (!slot) {
        if (shape == ColliderShape::Box) {
            slot =
                std::make_unique<btBoxShape>(btVector3(std::get<1>(key), std::get<2>(key), std::get<3>(key)));
        } else {
            slot = std::make_unique<btSphereShape>(std::get<1>(key));
        }
    }
    return slot.get();
}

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

void SimulationImpl::CreateStaticObject(ColliderRecord& collider) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(SharedShape(collider.shape, collider.halfExtents, collider.radius));
    object->setWorldTransform(ToBt(collider.pose));
    object->setFriction(settings.friction);
    object->setRestitution(settings.restitution);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object->forceActivationState(ISLAND_SLEEPING);
    object->setUserIndex(static_cast<int>(ObjectKind::StaticCollider) << PACK_KIND_SHIFT);
    object->setUserIndex2(static_cast<int>(&collider - colliders.data()));
    Pack(*object, Motion::Held, collider.layer, true);
    AddProxy(*object);
    NoteStillChange(*object);
    collider.staticObject = std::move(object);
}

namespace {

bool IsIdentity(const PhysicsPose& pose) {
    return pose.position == glm::vec3(0.0f) && std::abs(std::abs(pose.rotation.w) - 1.0f) < 1e-6f;
}

float DampingFor(float drag, float deltaTime) {
    // Drag takes drag * dt of the velocity each step; Bullet keeps (1 - damping)^dt of it.
    if (drag <= 0.0f) {
        return 0.0f;
    }
    const float keep = 1.0f - drag * deltaTime;
    if (keep <= 0.0f) {
        return 1.0f;
    }
    return 1.0f - std::pow(keep, 1.0f / deltaTime);
}

btVector3 FactorOf(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
    return {HasConstraints(constraints, x) ? 0.0f : 1.0f, HasConstraints(constraints, y) ? 0.0f : 1.0f,
            HasConstraints(constraints, z) ? 0.0f : 1.0f};
}

} // namespace

void SimulationImpl::RebuildBodyShape(BodyRecord& body) {
    btRigidBody& rigidBody = *body.rigidBody;
    // Counted in place: this runs for every piece of a block as it is built.
    int solidCount = 0;
    std::uint32_t firstSolid = NONE;
    for (std::uint32_t c : body.colliders) {
        if (!colliders[c].isTrigger) {
            firstSolid = solidCount == 0 ? c : firstSolid;
            ++solidCount;
        }
    }
    btCollisionShape* previous = rigidBody.getCollisionShape();
    const bool wasCompound = body.compound != nullptr;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = emptyShape.get();
    if (solidCount == 1 && IsIdentity(colliders[firstSolid].pose)) {
        const ColliderRecord& only = colliders[firstSolid];
        shape = SharedShape(only.shape, only.halfExtents, only.radius);
    } else if (solidCount > 0) {
        compound = std::make_unique<btCompoundShape>(false, solidCount);
        for (std::uint32_t c : body.colliders) {
            const ColliderRecord& child = colliders[c];
            if (!child.isTrigger) {
                compound->addChildShape(ToBt(child.pose),
                                        SharedShape(child.shape, child.halfExtents, child.radius));
            }
        }
        shape = compound.get();
    }
    rigidBody.setCollisionShape(shape);
    body.compound = std::move(compound);
    body.solidCount = solidCount;
    if (btBroadphaseProxy* proxy = rigidBody.getBroadphaseHandle()) {
        // A pair's contact algorithm is made for its two shape types; another type needs a new one.
        if (wasCompound || body.compound || previous->getShapeType() != shape->getShapeType()) {
            broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
        }
    }
    ApplyMassAndFactors(body);
    PackBody(body);
    // A still body gets its proxy with its first solid shape, already offered its pairs.
    if (!EnsureProxy(body)) {
        UpdateProxyBounds(rigidBody);
        if (!PairsWithFewMoving(rigidBody)) {
            Recollide(rigidBody); // a still body's bounds update has offered its pairs already
        }
    }
    NoteStillChange(rigidBody);
}

bool SimulationImpl::MoveCompoundChild(BodyRecord& body, std::uint32_t colliderIndex) {
    if (!body.compound) {
        return false;
    }
    int child = 0;
    for (std::uint32_t c : body.colliders) {
        if (colliders[c].isTrigger) {
            continue;
        }
        if (c == colliderIndex) {
            body.compound->updateChildTransform(child, ToBt(colliders[c].pose));
            UpdateProxyBounds(*body.rigidBody);
            NoteStillChange(*body.rigidBody); // still triggers look at it again
            return true;
        }
        ++child;
    }
    return false;
}

void SimulationImpl::ApplyMassAndFactors(BodyRecord& body) {
    btRigidBody& rigidBody = *body.rigidBody;
    const float dt = settings.fixedDeltaTime;
    rigidBody.setDamping(DampingFor(body.drag, dt), DampingFor(body.angularDrag, dt));
    int flags = rigidBody.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.motion != Motion::Moving) {
        rigidBody.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        flags = rigidBody.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (body.motion == Motion::Kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        rigidBody.setCollisionFlags(flags);
        rigidBody.updateInertiaTensor();
        return;
    }
    rigidBody.setCollisionFlags(flags);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    const btCollisionShape* shape = rigidBody.getCollisionShape();
    if (shape == emptyShape.get()) {
        const float i = 0.4f * body.mass * 0.25f; // a ball of radius 0.5
        inertia = btVector3(i, i, i);
    } else {
        shape->calculateLocalInertia(body.mass, inertia);
    }
    rigidBody.setMassProps(body.mass, inertia);
    rigidBody.updateInertiaTensor();
    rigidBody.setLinearFactor(FactorOf(body.constraints, RigidbodyConstraints::FreezePositionX,
                                       RigidbodyConstraints::FreezePositionY,
                                       RigidbodyConstraints::FreezePositionZ));
    rigidBody.setAngularFactor(FactorOf(body.constraints, RigidbodyConstraints::FreezeRotationX,
                                        RigidbodyConstraints::FreezeRotationY,
                                        RigidbodyConstraints::FreezeRotationZ));
    rigidBody.setFlags(rigidBody.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigidBody.setGravity(body.useGravity ? ToBt(settings.gravity) : btVector3(0.0f, 0.0f, 0.0f));
}

// =============================================================================================
// [SECTION] Motion changes

Motion SimulationImpl::MotionFor(const BodyRecord& body) const {
    if (body.isKinematic) {
        return Motion::Kinematic;
    }
    if (HasConstraints(body.constraints, RigidbodyConstraints::FreezeAll)) {
        return Motion::Held;
    }
    return Motion::Moving;
}

void SimulationImpl::SetMotion(std::uint32_t bodyIndex, Motion motion) {
    BodyRecord& body = bodies[bodyIndex];
    body.settleDue = false;
    const Motion old = body.motion;
    if (old == motion) {
        return;
    }
    btRigidBody& rigidBody = *body.rigidBody;
    switch (old) {
    case Motion::Moving: {
        world->Delist(rigidBody);
        const std::uint32_t slot = body.movingSlot;
        const std::uint32_t last = moving.back();
        moving[slot] = last;
        bodies[last].movingSlot = slot;
        moving.pop_back();
        body.movingSlot = NONE;
        break;
    }
    case Motion::Kinematic:
        world->Delist(rigidBody);
        --kinematicCount;
        break;
    case Motion::Held:
        --heldCount;
        break;
    case Motion::Resting:
        --restingCount;
        break;
    case Motion::Carried:
        --carriedCount;
        break;
    }
    body.motion = motion;
    body.restTimer = 0.0f;
    MarkTriggersDirty(body);
    ApplyMassAndFactors(body);
    rigidBody.setInterpolationWorldTransform(rigidBody.getWorldTransform());
    switch (motion) {
    case Motion::Moving:
        rigidBody.forceActivationState(DISABLE_DEACTIVATION);
        rigidBody.setDeactivationTime(0.0f);
        world->Enlist(rigidBody, true);
        body.movingSlot = static_cast<std::uint32_t>(moving.size());
        moving.push_back(bodyIndex);
        // Freed (or woken) now: it may join the pieces freed with it in a cluster at the step.
        if ((old == Motion::Held || old == Motion::Resting) && !body.isCluster && !dissolving) {
            body.mayCluster = true;
            freshMoving.push_back(HandleOfBody(bodyIndex));
        }
        break;
    case Motion::Carried:
        // Its cluster's body moves it; FormClusters has taken its pairs away already.
        rigidBody.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigidBody.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigidBody.forceActivationState(ISLAND_SLEEPING);
        RemoveProxyWithoutPairs(rigidBody);
        ++carriedCount;
        break;
    case Motion::Kinematic:
        rigidBody.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigidBody.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigidBody.forceActivationState(DISABLE_DEACTIVATION);
        world->Enlist(rigidBody, false);
        ++kinematicCount;
        break;
    case Motion::Held:
    case Motion::Resting:
        rigidBody.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigidBody.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigidBody.forceActivationState(ISLAND_SLEEPING);
        ++(motion == Motion::Held ? heldCount : restingCount);
        break;
    }
    PackBody(body);
    NoteStillChange(rigidBody);
    // Pairs the filter refused in the old state may be wanted now; a new proxy has been offered its
    // pairs already.
    if (!EnsureProxy(body)) {
        Recollide(rigidBody);
    }
}

void SimulationImpl::NoteStillChange(const btCollisionObject& object) {
    const Motion motion = MotionOf(object);
    if (motion == Motion::Moving || motion == Motion::Kinematic || motion == Motion::Carried ||
        triggers.empty()) {
        return;
    }
    const ObjectKind kind = KindOf(object);
    const std::uint32_t index = RecordOf(object);
    const std::uint32_t generation =
        kind == ObjectKind::Body ? bodies[index].generation : colliders[index].generation;
    changedStill.push_back({kind, index, generation});
}

glm::vec3 SimulationImpl::Up() const {
    const float g = glm::length(settings.gravity);
    return g > 0.0f ? -settings.gravity / g : glm::vec3(0.0f, 1.0f, 0.0f);
}

void SimulationImpl::Release(std::uint32_t bodyIndex) {
    // A body let go without a velocity stays where it is if something holds it up; the check
    // waits for the step, when everything released with it has been released too.
    SetMotion(bodyIndex, Motion::Resting);
    bodies[bodyIndex].settleDue = true;
    settling.push_back(HandleOfBody(bodyIndex));
}

void SimulationImpl::SupportSlab(const btCollisionObject& object, btVector3& low, btVector3& high) const {
    btVector3 minimum;
    btVector3 maximum;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), minimum, maximum);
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
    btVector3 low;
    btVector3 high;
    SupportSlab(rigidBody, low, high);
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
    Find find(*this, rigidBody, low, high);
    broadphase->aabbTest(low, high, find);
    return find.found;
}

void SimulationImpl::SettleReleased() {
    if (settling.empty()) {
        return;
    }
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
        if (!IsSupported(handle.index)) {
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
            if (TestAabbAgainstAabb2(slabLow, slabHigh, belowMin, belowMax) || !IsSupported(index)) {
                SetMotion(index, Motion::Moving);
                queue.push_back(index);
            }
        }
    }
}

// =============================================================================================
// [SECTION] Placement

PhysicsPose SimulationImpl::BodyPose(const BodyRecord& body) const {
    if (body.cluster != NONE) {
        return ToGlm(bodies[body.cluster].rigidBody->getWorldTransform() * body.inCluster);
    }
    return ToGlm(body.rigidBody->getWorldTransform());
}

PhysicsPose SimulationImpl::ColliderWorldPose(const ColliderRecord& collider) const {
    if (collider.body == NONE) {
        return collider.pose;
    }
    const PhysicsPose bodyPose = BodyPose(bodies[collider.body]);
    return {bodyPose.position + bodyPose.rotation * collider.pose.position,
            bodyPose.rotation * collider.pose.rotation};
}

WorldShape SimulationImpl::ColliderWorldShape(const ColliderRecord& collider) const {
    return PlaceShape(collider.shape, collider.halfExtents, collider.radius, ColliderWorldPose(collider));
}

} // namespace engine::physics_detail
