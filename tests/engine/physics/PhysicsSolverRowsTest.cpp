// The solver's vector rows: still in use after the solver has run, and moving bodies exactly as
// Bullet's own rows move them.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/detail/SolverRows.h"

namespace {

// A floor and a leaning, tumbling stack of boxes dropped on it, solved by `solver`.
struct Pile {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    // The world is handed raw pointers to the solver, dispatcher, broadphase and configuration, so
    // it is declared after them: members are destroyed in reverse order, and the world goes first.
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape floorShape{btVector3(10.0f, 0.5f, 10.0f)};
    btBoxShape boxShape{btVector3(0.25f, 0.25f, 0.25f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit Pile(std::unique_ptr<btSequentialImpulseConstraintSolver> solverIn)
        : solver(std::move(solverIn)) {
        world =
            std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, solver.get(), &configuration);
        world->setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Zero mass makes the floor static. Its half-height is 0.5 and its centre sits at -0.5, so
        // its top face lies at y = 0.
        bodies.push_back(std::make_unique<btRigidBody>(0.0f, nullptr, &floorShape));
        bodies.back()->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        world->addRigidBody(bodies.back().get());
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.0f, inertia);
        // Centres rise by 0.52 for boxes 0.5 on a side, from 0.3 up to 3.94 for i = 7, while the
        // turn grows from none to 2.8 radians. Nothing here is random, so two piles start out
        // identical.
        for (int i = 0; i < 8; ++i) {
            auto body = std::make_unique<btRigidBody>(1.0f, nullptr, &boxShape, inertia);
            const btQuaternion turn(btVector3(0.3f, 1.0f, 0.2f).normalized(), 0.4f * static_cast<float>(i));
            body->setWorldTransform(btTransform(turn, btVector3(0.12f * static_cast<float>(i % 3),
                                                                0.3f + 0.52f * static_cast<float>(i),
                                                                -0.07f * static_cast<float>(i % 2))));
            body->setLinearVelocity(btVector3(0.5f, 0.0f, -0.3f * static_cast<float>(i % 2)));
            world->addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }
    // The bodies are declared after the world and so are freed before it; they must leave it here,
    // or it would be left holding dangling pointers.
    ~Pile() {
        for (auto& body : bodies) {
            world->removeRigidBody(body.get());
        }
    }
    Pile(const Pile&) = delete;
    Pile& operator=(const Pile&) = delete;

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            // With zero as the substep limit, Bullet advances by exactly the time given, once per
            // call, so `count` is the number of solver runs.
            world->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        }
    }
};

TEST(SolverRows, StayInUseOnceTheSolverHasRun) {
    auto solver = std::make_unique<engine::physics_detail::VectorRowSolver>();
    // Taken before the move empties `solver`; it stays valid because the pile owns the solver
    // until the test ends.
    auto* rows = solver.get();
    Pile pile(std::move(solver));
    pile.Steps(30);
    ASSERT_GT(pile.dispatcher.getNumManifolds(), 0) << "nothing touched: no row was solved";
#if defined(__SSE2__)
    EXPECT_TRUE(engine::physics_detail::UsesVectorRows(*rows));
#else
    EXPECT_FALSE(engine::physics_detail::UsesVectorRows(*rows));
#endif
}

TEST(SolverRows, MoveBodiesExactlyAsBulletsRowsDo) {
    Pile ours(std::make_unique<engine::physics_detail::VectorRowSolver>());
    Pile bullets(std::make_unique<btSequentialImpulseConstraintSolver>());
    ours.Steps(120);
    bullets.Steps(120);
    bool moved = false;
    // Body 0 is the floor, so body i was built as box i - 1: body 3 began at 0.3 + 0.52 * 2 =
    // 1.34.
    for (std::size_t i = 1; i < ours.bodies.size(); ++i) {
        const btTransform& a = ours.bodies[i]->getWorldTransform();
        const btTransform& b = bullets.bodies[i]->getWorldTransform();
        const float startHeight = 0.3f + 0.52f * static_cast<float>(i - 1);
        moved = moved || a.getOrigin().y() < startHeight - 0.1f;
        for (int k = 0; k < 3; ++k) {
            // Compared with no tolerance: a last-bit difference in one step would grow over 120
            // steps of tumbling contacts.
            EXPECT_EQ(a.getOrigin()[k], b.getOrigin()[k]) << "body " << i;
            EXPECT_EQ(a.getRotation()[k], b.getRotation()[k]) << "body " << i;
        }
    }
    EXPECT_TRUE(moved) << "the pile never fell: the comparison says nothing";
}

} // namespace
