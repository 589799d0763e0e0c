/*
 * Runs the physics through the engine: scene objects carry collider and Rigidbody components, and
 * running frames moves poses between their transforms and the simulation in both directions.
 * Trigger callbacks are written as text into one shared log, which the tests then count. Rays are
 * cast through PhysicsWorld and name the component they hit, so they show whether a change to a
 * transform, layer or size has arrived, in some tests before the next frame has run.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Writes every trigger callback it hears as "<its object>:<enter|exit>:<other's object>".
class TriggerLog : public Component {
public:
    // Keeps a pointer to a log it does not own, so the log must outlive the component.
    explicit TriggerLog(std::vector<std::string>& log) : _log(&log) {}
    // Optional hook that runs inside the callback, after the entry is written, so a test can
    // change the scene while events are still being delivered.
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        // The second name is that of the object holding the collider, not of the one holding the
        // body, so a child's sphere appears as "activator" although the ball's body carries it.
        _log->push_back(GetSceneObject().GetName() + ":enter:" + other.GetSceneObject().GetName());
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerExit(Collider& other) override {
        _log->push_back(GetSceneObject().GetName() + ":exit:" + other.GetSceneObject().GetName());
    }

private:
    std::vector<std::string>* _log;
};

struct PhysicsWorldTest : ::testing::Test {
    // Members are destroyed in reverse order. With the log first, it is still there while the
    // engine takes down the components that point to it.
    std::vector<std::string> log;
    Engine engine;
    // The engine owns the system and this is a reference into it, so it has to be declared after
    // the engine.
    PhysicsWorld& physics = engine.AddSystem(std::make_unique<PhysicsWorld>(engine));

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }

    // The size is given as full edge lengths, unlike the half extents of the simulation, and the
    // position is in world space even under a parent. A floor of height 1 at y = -0.5 thus has its
    // top at 0.
    SceneObject& Box(const std::string& name, const glm::vec3& at, const glm::vec3& size, int layer = 0,
                     Transform* parent = nullptr) {
        SceneObject& object = engine.CreateObject(name, parent);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(at);
        object.AddComponent<BoxCollider>().SetSize(size);
        return object;
    }

    // A falling ball: a body whose own sphere is a trigger volume, with a child "activator"
    // sphere trigger.
    SceneObject& Ball(const glm::vec3& at) {
        SceneObject& ball = engine.CreateObject("ball");
        ball.SetLayer(3);
        ball.GetTransform().SetPosition(at);
        auto& volume = ball.AddComponent<SphereCollider>();
        volume.SetRadius(0.5f);
        volume.SetTrigger(true);
        ball.AddComponent<TriggerLog>(log);
        // The activator gets no Rigidbody of its own, so its sphere belongs to this body and falls
        // with it. Gravity is off to keep the speed at a steady 10.
        auto& body = ball.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetVelocity({0.0f, -10.0f, 0.0f});
        SceneObject& activator = engine.CreateObject("activator", &ball.GetTransform());
        activator.SetLayer(2);
        auto& sphere = activator.AddComponent<SphereCollider>();
        sphere.SetRadius(1.0f);
        sphere.SetTrigger(true);
        activator.AddComponent<TriggerLog>(log);
        return ball;
    }

    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

} // namespace

// The crate's edge is 1, so it comes to rest with its centre at 0.5. Reading the height from the
// transform is what shows that the simulated pose is written back.
TEST_F(PhysicsWorldTest, RigidbodyFallsAndWritesItsPoseBack) {
    Box("floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    SceneObject& crate = Box("crate", {0.0f, 3.0f, 0.0f}, glm::vec3(1.0f));
    auto& body = crate.AddComponent<Rigidbody>();
    Frames(30);
    EXPECT_LT(crate.GetTransform().GetPosition().y, 2.0f);
    EXPECT_LT(body.GetVelocity().y, -1.0f);
    Frames(120);
    EXPECT_NEAR(crate.GetTransform().GetPosition().y, 0.5f, 0.03f);
    EXPECT_TRUE(body.IsSleeping());
}

TEST_F(PhysicsWorldTest, TriggerVolumeReachingABlockCallsBackOnceAndReachesTheBodyObject) {
    SceneObject& block = Box("block", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f}, 8);
    block.GetComponent<BoxCollider>()->SetTrigger(true);
    block.AddComponent<TriggerLog>(log);
    // In 60 frames the ball falls 10 units, from 4 to -6, right through the block between -0.5 and
    // 0.5, so both an enter and an exit are due.
    Ball({0.0f, 4.0f, 0.0f});
    Frames(60);
    EXPECT_EQ(Count("block:enter:ball"), 1);
    // The activator's own overlap reaches the activator and the object of its body, the ball.
    EXPECT_EQ(Count("block:enter:activator"), 1);
    EXPECT_EQ(Count("activator:enter:block"), 1);
    // Callbacks for a child's collider are passed to the body's object too, so the ball hears one
    // enter from its own sphere and one from the activator's.
    EXPECT_EQ(Count("ball:enter:block"), 2) << "its own volume's overlap and its child's";
    EXPECT_EQ(Count("block:exit:ball"), 1) << "the ball falls on through";
}

TEST_F(PhysicsWorldTest, LayerMatrixSwitchesAPairOff) {
    // Layer 2 is the activator's and layer 8 the block's. The ball's own sphere is on layer 3, so
    // its enter must still arrive.
    physics.GetSimulation().SetLayerCollision(2, 8, false);
    SceneObject& block = Box("block", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f}, 8);
    block.GetComponent<BoxCollider>()->SetTrigger(true);
    block.AddComponent<TriggerLog>(log);
    Ball({0.0f, 4.0f, 0.0f});
    Frames(60);
    EXPECT_EQ(Count("block:enter:ball"), 1);
    EXPECT_EQ(Count("block:enter:activator"), 0);
    EXPECT_EQ(Count("activator:enter:block"), 0);
}

TEST_F(PhysicsWorldTest, MovingAStaticOrKinematicObjectMovesItsCollider) {
    SceneObject& wall = Box("wall", {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    SceneObject& paddle = Box("paddle", {3.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    // Being kinematic, the paddle follows its transform, while the wall has no body at all; both
    // ways of moving a collider are covered together.
    paddle.AddComponent<Rigidbody>().SetKinematic(true);
    Frames(1);
    ASSERT_EQ(physics.Raycast({0, 0, 0}, {0, 0, 1})->collider->GetSceneObject().GetName(), "wall");
    wall.GetTransform().SetPosition({0.0f, 0.0f, 8.0f});
    paddle.GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
    Frames(1);
    const auto hit = physics.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetSceneObject(), &paddle);
    // The paddle's front is now at 3 - 0.5 = 2.5 and hides the wall at 7.5, which is found again
    // once the paddle has moved aside.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
    // The mask 1u is layer 0, where both boxes were put by default.
    EXPECT_NEAR(physics.Raycast({0, 0, 0}, {0, 0, 1}, UNLIMITED_DISTANCE, 1u)->distance, 2.5f, 1e-4f);
    paddle.GetTransform().SetPosition({3.0f, 0.0f, 3.0f});
    Frames(1);
    EXPECT_NEAR(physics.Raycast({0, 0, 0}, {0, 0, 1})->distance, 7.5f, 1e-4f);
}

TEST_F(PhysicsWorldTest, LayerAndSizeChangesTakeEffectAtOnce) {
    SceneObject& target = Box("target", {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f), 0);
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, UNLIMITED_DISTANCE, 1u << 0));
    target.SetLayer(8);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, UNLIMITED_DISTANCE, 1u << 0));
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, UNLIMITED_DISTANCE, 1u << 8));
    target.GetComponent<BoxCollider>()->SetSize(glm::vec3(4.0f));
    // An edge of 4 reaches 2 towards the origin, so the ray meets it at 5 - 2 = 3. The scale of 2
    // set below doubles that reach to 4 and brings the distance down to 1.
    EXPECT_NEAR(physics.Raycast({0, 0, 0}, {0, 0, 1})->distance, 3.0f, 1e-4f);
    target.GetTransform().SetLocalScale(glm::vec3(2.0f));
    Frames(1);
    EXPECT_NEAR(physics.Raycast({0, 0, 0}, {0, 0, 1})->distance, 1.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, ChildColliderBelongsToTheBodyAbove) {
    SceneObject& root = engine.CreateObject("root");
    root.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    auto& body = root.AddComponent<Rigidbody>();
    SceneObject& child = Box("child", {1.0f, 5.0f, 0.0f}, glm::vec3(1.0f), 0, &root.GetTransform());
    Frames(1);
    EXPECT_EQ(child.GetComponent<BoxCollider>()->GetAttachedRigidbody(), &body);
    Frames(20);
    // The collider sits 1 to the side of the body's object. Gravity alone must not turn the body,
    // so the child's x stays as it was.
    EXPECT_NEAR(child.GetTransform().GetPosition().x, 1.0f, 1e-4f);
    EXPECT_LT(child.GetTransform().GetPosition().y, 4.9f) << "it falls with the body";
    engine::DestroyImmediate(root);
}

TEST_F(PhysicsWorldTest, FrozenBodyIsHeldAndFreedByClearingItsConstraints) {
    Box("floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    SceneObject& piece = Box("piece", {0.0f, 2.0f, 0.0f}, glm::vec3(0.5f), 6);
    auto& body = piece.AddComponent<Rigidbody>();
    body.SetConstraints(RigidbodyConstraints::FreezeAll);
    Frames(30);
    EXPECT_FLOAT_EQ(piece.GetTransform().GetPosition().y, 2.0f);
    // A fully frozen body counts as sleeping even though it hangs in the air at y = 2.
    EXPECT_TRUE(body.IsSleeping());
    piece.SetLayer(7);
    body.SetVelocity(glm::vec3(0.0f));
    body.SetConstraints(RigidbodyConstraints::None);
    // It is freed with zero velocity, but nothing is below it, so it must fall to the floor and
    // not rest where it was held.
    Frames(90);
    EXPECT_NEAR(piece.GetTransform().GetPosition().y, 0.25f, 0.03f);
}

TEST_F(PhysicsWorldTest, CallbackMayDestroyWhatItMet) {
    SceneObject& block = Box("block", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f}, 8);
    block.GetComponent<BoxCollider>()->SetTrigger(true);
    auto& blockLog = block.AddComponent<TriggerLog>(log);
    // It has the same height range as the block, so the ball's sphere reaches both in the same
    // step and their events are delivered together, with those of the block, created earlier,
    // coming first.
    SceneObject* second = &Box("second", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 8);
    second->GetComponent<BoxCollider>()->SetTrigger(true);
    second->AddComponent<TriggerLog>(log);
    blockLog.onEnter = [&](Collider& other) {
        // The activator's wider sphere causes enters of its own, and the name check leaves those
        // alone. Clearing the pointer keeps a later call from destroying the object twice.
        if (other.GetSceneObject().GetName() == "ball" && second != nullptr) {
            engine::DestroyImmediate(*second);
            second = nullptr;
        }
    };
    Ball({0.0f, 4.0f, 0.0f});
    Frames(60);
    EXPECT_EQ(Count("block:enter:ball"), 1);
    EXPECT_EQ(Count("second:enter:ball"), 0) << "destroyed before its turn";
}

TEST_F(PhysicsWorldTest, ForceModes) {
    SceneObject& a = engine.CreateObject("a");
    auto& light = a.AddComponent<Rigidbody>();
    light.SetUseGravity(false);
    SceneObject& b = engine.CreateObject("b");
    auto& heavy = b.AddComponent<Rigidbody>();
    heavy.SetUseGravity(false);
    heavy.SetMass(10.0f);
    Frames(1);
    // No frame runs between a force and the check, so it must show in the velocity at once. A
    // velocity change gives both bodies -5 whatever their mass, while an impulse is divided by it:
    // 10 / 10 = 1.
    light.AddForce({0.0f, -5.0f, 0.0f}, ForceMode::VelocityChange);
    heavy.AddForce({0.0f, -5.0f, 0.0f}, ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(light.GetVelocity().y, -5.0f);
    EXPECT_FLOAT_EQ(heavy.GetVelocity().y, -5.0f);
    heavy.AddForce({10.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(heavy.GetVelocity().x, 1.0f);
}

TEST_F(PhysicsWorldTest, RayCastsSeeMovesMadeSinceTheLastStep) {
    SceneObject& block = engine.CreateObject("block");
    // The piece is a child of an object without a collider, so moving that parent is the only
    // thing that changes the piece's world position below.
    SceneObject& piece = Box("piece", {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f), 6, &block.GetTransform());
    piece.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeAll);
    SceneObject& wall = Box("wall", {0.0f, 0.0f, 9.0f}, glm::vec3(1.0f));
    Frames(1);
    ASSERT_EQ(&physics.Raycast({0, 0, 0}, {0, 0, 1})->collider->GetSceneObject(), &piece);

    // Level set-up places the block (its held pieces move with it) and the wall, and a tap comes
    // in the same frame, before the next step: it meets them where they are drawn.
    block.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    wall.GetTransform().SetPosition({0.0f, 0.0f, 7.0f});
    const auto past = physics.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(past);
    EXPECT_EQ(&past->collider->GetSceneObject(), &wall) << "the block has left the ray";
    // The wall's front is at 7 - 0.5 = 6.5; at its old place it would have been 8.5.
    EXPECT_NEAR(past->distance, 6.5f, 1e-4f);
    const auto moved = physics.Raycast({3, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(moved);
    EXPECT_EQ(&moved->collider->GetSceneObject(), &piece);
    EXPECT_NEAR(moved->distance, 4.5f, 1e-4f);

    // The moves are followed once: the step after them leaves everything where the rays saw it.
    Frames(1);
    // If the parent's move were applied a second time, the piece would end at x = 6 and this ray
    // would miss it.
    EXPECT_NEAR(physics.Raycast({3, 0, 0}, {0, 0, 1})->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(piece.GetTransform().GetPosition().x, 3.0f, 1e-5f);
    EXPECT_TRUE(piece.GetComponent<Rigidbody>()->IsSleeping());
}
