// The world and its step: the Bullet objects a simulation is made of, and the order in which one
// fixed step runs its parts. See SimulationImpl.h.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/SimulationImpl.h"
#include "engine/physics/detail/SolverRows.h"

namespace engine::physics_detail {

namespace {

// How far ahead a moving proxy's box reaches, in half its size (Bullet's default is none). A third
// cut the slowest steps of thousands of thrown pieces by a fifth; more gave no more.
constexpr btScalar BROADPHASE_PREDICTION = 0.3f;

} // namespace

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

void DynamicsWorld::updateAabbs() {
    // Past this many moving proxies, and this share of them leaving their boxes, the trees are
    // searched against each other once instead of once per proxy.
    constexpr int MANY = 256;
    constexpr int LEAVING_SHARE = 3; // one in three
    auto* broadphase = static_cast<btDbvtBroadphase*>(getBroadphase());
    if (m_collisionObjects.size() < MANY || broadphase->m_deferedcollide) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // Each box once, as Bullet's own update makes it (where the object is and where it is heading,
    // padded by the contact threshold), counting the proxies it takes out of their boxes.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    _boxes.resize(m_collisionObjects.size());
    int leaving = 0;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        const btCollisionObject& object = *m_collisionObjects[i];
        Box& box = _boxes[static_cast<std::size_t>(i)];
        box.update = (m_forceUpdateAllAabbs || object.isActive()) && object.getBroadphaseHandle() != nullptr;
        if (!box.update) {
            continue;
        }
        object.getCollisionShape()->getAabb(object.getWorldTransform(), box.low, box.high);
        box.low -= threshold;
        box.high += threshold;
        if (getDispatchInfo().m_useContinuous && !object.isStaticOrKinematicObject()) {
            btVector3 low;
            btVector3 high;
            object.getCollisionShape()->getAabb(object.getInterpolationWorldTransform(), low, high);
            box.low.setMin(low - threshold);
            box.high.setMax(high + threshold);
        }
        const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
        leaving += proxy->stage == btDbvtBroadphase::STAGECOUNT ||
                           !proxy->leaf->volume.Contain(btDbvtVolume::FromMM(box.low, box.high))
                       ? 1
                       : 0;
    }
    _searchTogether = leaving * LEAVING_SHARE >= m_collisionObjects.size();
    broadphase->m_deferedcollide = _searchTogether;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject& object = *m_collisionObjects[i];
        const Box& box = _boxes[static_cast<std::size_t>(i)];
        if (!box.update) {
            continue;
        }
        if (object.isStaticObject() || (box.high - box.low).length2() < btScalar(1e12)) {
            broadphase->setAabb(object.getBroadphaseHandle(), box.low, box.high, m_dispatcher1);
        } else {
            updateSingleAabb(&object); // Bullet's way with a runaway body
        }
    }
}

void DynamicsWorld::computeOverlappingPairs() {
    btDiscreteDynamicsWorld::computeOverlappingPairs();
    if (_searchTogether) {
        static_cast<btDbvtBroadphase*>(getBroadphase())->m_deferedcollide = false;
        _searchTogether = false;
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0)) {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
    }
    // What Bullet's pass leaves behind when no body sweeps: no predictive contacts, whole steps.
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        m_nonStaticRigidBodies[i]->setHitFraction(btScalar(1));
    }
}

SimulationImpl::SimulationImpl(PhysicsSettings settingsIn, LayerCollisionMatrix matrixIn)
    : settings(settingsIn), matrix(std::move(matrixIn)) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<FilteringDispatcher>(configuration.get(), *this);
    broadphase = std::make_unique<btDbvtBroadphase>();
    // A moving proxy's box reaches a little ahead of where it goes, so that a piece in flight leaves
    // it (and searches both trees for its pairs again) every few steps instead of nearly every one.
    broadphase->setVelocityPrediction(BROADPHASE_PREDICTION);
    pairFilter = std::make_unique<PairFilter>(*this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
    solver = std::make_unique<VectorRowSolver>();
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

void SimulationImpl::Step(float deltaTime) {
    FlushFixedProxies();
    if (recollideAll) {
        recollideAll = false;
        for (BodyRecord& body : bodies) {
            if (body.alive) {
                Recollide(*body.rigidBody);
            }
        }
        for (ColliderRecord& collider : colliders) {
            if (collider.alive && collider.staticObject) {
                Recollide(*collider.staticObject);
            }
        }
    }
    FormClusters(); // of what was freed since the last step, before its support is checked
    SettleReleased();
    movedBodies.clear();
    // With nothing moving there is nothing to solve; held and resting bodies cost no time.
    WakeApproached(deltaTime);
    FormClusters(); // of what the wakes set moving
    BreakClustersAboutToMeet(deltaTime);
    const TreeMarginScope margin(treeMargin);
    if (deltaTime > 0.0f && (!moving.empty() || kinematicCount > 0)) {
        world->stepSimulation(deltaTime, 0, deltaTime);
        BreakClustersParted(deltaTime);
    } else {
        // Still lets the broadphase move what the game changed into its fixed tree, where still
        // triggers no longer look at it.
        broadphase->calculateOverlappingPairs(dispatcher.get());
    }
    for (std::uint32_t index : moving) {
        const BodyRecord& body = bodies[index];
        if (body.isCluster) {
            for (std::uint32_t m : body.members) {
                movedBodies.push_back(HandleOfBody(m));
            }
        } else {
            movedBodies.push_back(HandleOfBody(index));
        }
    }
    UpdateRest(deltaTime);
    UpdateTriggers();
}

} // namespace engine::physics_detail
