#pragma once
// The world's Bullet pieces that are ours: the dynamics world that lists only the bodies the
// solver moves, and the broadphase padding each simulation sets for itself. Internal to the
// physics (WorldStep.cpp).

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

// The dynamics world, with ways to list and unlist a body whose broadphase proxy stays where it is:
// held, resting and carried bodies are not in its arrays, so a step never walks them.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // `simulated`: the solver moves it (a kinematic body is listed for collisions only).
    void Enlist(btRigidBody& body, bool simulated);
    void Delist(btRigidBody& body);

    // When most moving proxies leave their boxes at once (a heap freed together falls as one), one
    // search of the trees against each other finds their pairs cheaper than a search per proxy.
    void updateAabbs() override;
    void computeOverlappingPairs() override;
    // No body here sweeps ahead for contacts unless given a motion threshold; without one, Bullet
    // would still integrate every moving body a second time each step only to find that out.
    void createPredictiveContacts(btScalar timeStep) override;

private:
    struct Box {
        btVector3 low;
        btVector3 high;
        bool update = false;
    };
    std::vector<Box> _boxes;      // this step's, by object
    bool _searchTogether = false; // this step's pairs are searched tree against tree
};

// Bullet keeps the broadphase's padding in one global; it holds this simulation's own value while
// the simulation moves proxies, and Bullet's again after (other worlds in the process see theirs).
class TreeMarginScope {
public:
    explicit TreeMarginScope(btScalar margin) : _saved(gDbvtMargin) { gDbvtMargin = margin; }
    ~TreeMarginScope() { gDbvtMargin = _saved; }
    TreeMarginScope(const TreeMarginScope&) = delete;
    TreeMarginScope& operator=(const TreeMarginScope&) = delete;

private:
    btScalar _saved;
};

} // namespace engine::physics_detail
