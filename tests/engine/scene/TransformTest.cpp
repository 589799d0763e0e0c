/*
 * Checks how transforms turn local placement into world placement and back, and which moves the
 * engine reports. The tests build small parent and child trees in an engine that is new for each
 * test, change one transform and read another, comparing with a small tolerance. Writes by the
 * game put a transform on the engine's moved list, which TakeMoved drains, while a physics write
 * places an object without listing it. The longest test reads a leaf before each change above it,
 * so that a remembered world placement gone stale would show.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/epsilon.hpp>

#include "engine/Engine.h"

namespace {

// Compares component by component, so one axis that is off fails the check. The default margin of
// 1e-4 absorbs float rounding from rotations and scales.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

struct TransformFixture : ::testing::Test {
    engine::Engine engine;
};

} // namespace

// Drains the engine's list, so a second call straight after it returns nothing. The physics
// write-back test also calls it just to throw away what its set-up listed.
std::vector<engine::Transform*> TakeMoved(engine::Engine& engine) {
    std::vector<engine::Transform*> moved{nullptr}; // not empty: the call must clear it
    engine.TakeMovedTransforms(moved);
    return moved;
}

TEST_F(TransformFixture, WorldPlacementFollowsTheParent) {
    auto& parent = engine.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& child = engine.CreateObject("child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // +Z turned 90 degrees about Y is +X, scaled by 2.
    ExpectNear(child.GetTransform().GetPosition(), {12, 0, 0});
    // Forward is a direction, so the parent's scale of 2 does not stretch it.
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
    // From world back to local: the offset from the parent is {0, 4, 0}, the turn about Y leaves
    // it alone, and dividing by the scale of 2 gives {0, 2, 0}.
    child.GetTransform().SetPosition({10, 4, 0});
    ExpectNear(child.GetTransform().GetLocalPosition(), {0, 2, 0});
}

TEST_F(TransformFixture, ParentingKeepsWorldPlacementOnlyWhenAsked) {
    auto& parent = engine.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({5, 5, 5});
    auto& a = engine.CreateObject("a");
    a.GetTransform().SetLocalPosition({1, 2, 3});
    // With true the world position stays and the local one is worked out again: {1, 2, 3} minus
    // {5, 5, 5} is {-4, -3, -2}.
    a.GetTransform().SetParent(&parent.GetTransform(), true);
    ExpectNear(a.GetTransform().GetPosition(), {1, 2, 3});
    ExpectNear(a.GetTransform().GetLocalPosition(), {-4, -3, -2});

    auto& b = engine.CreateObject("b");
    b.GetTransform().SetLocalPosition({1, 2, 3});
    // With false the local numbers stay, so the object jumps in the world to {6, 7, 8}.
    b.GetTransform().SetParent(&parent.GetTransform(), false);
    ExpectNear(b.GetTransform().GetLocalPosition(), {1, 2, 3});
    ExpectNear(b.GetTransform().GetPosition(), {6, 7, 8});

    EXPECT_EQ(&parent.GetTransform().GetChild(0), &a.GetTransform());
    EXPECT_EQ(&parent.GetTransform().GetChild(1), &b.GetTransform());
    b.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(&parent.GetTransform().GetChild(0), &b.GetTransform());
    EXPECT_EQ(a.GetTransform().GetSiblingIndex(), 1u);

    // Leaving out the flag acts as true here: a stays at {1, 2, 3}, where keeping its local
    // numbers would have put it at {-4, -3, -2}.
    a.GetTransform().SetParent(nullptr);
    ExpectNear(a.GetTransform().GetPosition(), {1, 2, 3});
    EXPECT_EQ(parent.GetTransform().GetChildCount(), 1u);
}

TEST_F(TransformFixture, ParentingUnderADescendantIsRefused) {
    auto& a = engine.CreateObject("a");
    auto& b = engine.CreateObject("b", &a.GetTransform());
    // b already sits under a, so accepting this would make each its own ancestor.
    EXPECT_THROW(a.GetTransform().SetParent(&b.GetTransform()), std::logic_error);
}

TEST_F(TransformFixture, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 270, 5}};
    for (const auto& e : cases) {
        auto q = engine::QuatFromEuler(e);
        // The angles may come back as other numbers for the same rotation, so the quaternions are
        // compared. A quaternion and its negative are the same rotation, hence the absolute value
        // of the dot product.
        auto back = engine::QuatFromEuler(engine::EulerFromQuat(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(engine::EulerFromQuat(engine::QuatFromEuler({10, 20, 30})), {10, 20, 30}, 1e-3f);
}

TEST_F(TransformFixture, MovesByTheGameAreListedOnceAndPhysicsWritesAreNot) {
    auto& a = engine.CreateObject("a");
    auto& b = engine.CreateObject("b");
    a.GetTransform().SetLocalPosition({1, 0, 0});
    // This second write finds a already listed and must not add it again.
    a.GetTransform().SetLocalPosition({2, 0, 0});
    b.GetTransform().SetPoseFromPhysics({3, 0, 0}, glm::quat(1, 0, 0, 0));
    auto moved = TakeMoved(engine);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], &a.GetTransform());
    EXPECT_TRUE(TakeMoved(engine).empty());
    // Puts a back on the list just before it is destroyed, so an entry left behind would point at
    // a dead transform.
    a.GetTransform().SetLocalPosition({3, 0, 0});
    engine::DestroyImmediate(a);
    EXPECT_TRUE(TakeMoved(engine).empty()) << "a destroyed transform is not handed out";
}

TEST_F(TransformFixture, WorldPlacementFollowsEveryChangeAboveIt) {
    // Each step changes something above the queried leaf after its world placement was read.
    auto& root = engine.CreateObject("root");
    auto& middle = engine.CreateObject("middle", &root.GetTransform());
    auto& leaf = engine.CreateObject("leaf", &middle.GetTransform());
    auto& other = engine.CreateObject("other");
    other.GetTransform().SetLocalPosition({0, 10, 0});
    engine::Transform& t = leaf.GetTransform();
    t.SetLocalPosition({0, 0, 1});
    // position and lossyScale are what the leaf must show in the world after the change; rows that
    // leave out the scale expect 1 on each axis.
    struct Step {
        const char* name;
        std::function<void()> change;
        glm::vec3 position;
        glm::vec3 lossyScale{1.0f};
    };
    // The steps build on each other, so their order matters and a new row can change the numbers
    // of those after it.
    const Step steps[] = {
        {"nothing", [] {}, {0, 0, 1}},
        {"root moves",
         [&] {
             root.GetTransform().SetLocalPosition({5, 0, 0});
         },
         {5, 0, 1}},
        {"middle turns",
         [&] {
             middle.GetTransform().SetLocalEulerAngles({0, 90, 0});
         },
         {6, 0, 0}},
        {"root scales",
         [&] {
             root.GetTransform().SetLocalScale({2, 2, 2});
         },
         {7, 0, 0},
         {2, 2, 2}},
        {"physics places middle",
         [&] {
             // With the root at {5, 0, 0} and scale 2, this world pose becomes the local position
             // {-2, 0.5, 0.5}. The next step keeps those local numbers under other, which puts the
             // leaf at {-2, 10.5, 1.5}.
             middle.GetTransform().SetPoseFromPhysics({1, 1, 1}, glm::quat(1, 0, 0, 0));
         },
         {1, 1, 3},
         {2, 2, 2}},
        {"middle moves under other",
         [&] { middle.GetTransform().SetParent(&other.GetTransform(), false); },
         {-2, 10.5f, 1.5f}},
        {"other moves",
         [&] {
             other.GetTransform().SetPosition({0, 20, 0});
         },
         {-2, 20.5f, 1.5f}},
        {"other stretches",
         [&] {
             // Middle's local height of 0.5 is stretched to 1.5, so the leaf rises to 21.5 while x
             // and z stay.
             other.GetTransform().SetLocalScale({1, 3, 1});
         },
         {-2, 21.5f, 1.5f},
         {1, 3, 1}},
        {"leaf moves to the root", [&] { t.SetParent(nullptr, true); }, {-2, 21.5f, 1.5f}, {1, 3, 1}},
        {"the old parent moves",
         [&] {
             other.GetTransform().SetPosition({0, 0, 0});
         },
         {-2, 21.5f, 1.5f},
         {1, 3, 1}},
    };
    for (const Step& step : steps) {
        (void)t.GetPosition(); // the placement is remembered before the change
        (void)t.GetLocalToWorldMatrix();
        (void)t.GetLossyScale();
        step.change();
        SCOPED_TRACE(step.name);
        ExpectNear(t.GetPosition(), step.position);
        ExpectNear(t.GetLossyScale(), step.lossyScale);
        ExpectNear(glm::vec3(t.GetLocalToWorldMatrix()[3]), step.position);
        // The leaf's own position must map back to its origin, so an inverse left over from before
        // the change would show.
        ExpectNear(t.InverseTransformPoint(step.position), {0, 0, 0});
    }
}

TEST_F(TransformFixture, PhysicsWriteBackUnderATurnedParentLandsWhereAsked) {
    auto& block = engine.CreateObject("block");
    block.GetTransform().SetPositionAndRotation({3, 0, 0}, engine::QuatFromEuler({0, 90, 0}));
    auto& piece = engine.CreateObject("piece", &block.GetTransform());
    const glm::quat tilt = engine::QuatFromEuler({30, 0, 0});
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 target(static_cast<float>(i), 1.0f, 2.0f);
        // The pose is given in world space, so it must be converted into the turned block's frame
        // on each write.
        piece.GetTransform().SetPoseFromPhysics(target, tilt);
        ExpectNear(piece.GetTransform().GetPosition(), target);
        EXPECT_NEAR(std::abs(glm::dot(piece.GetTransform().GetRotation(), tilt)), 1.0f, 1e-5f);
    }
    (void)TakeMoved(engine);
    // The list was just emptied, so the entry below comes from this move. The last physics target
    // was {2, 1, 2} and the block goes 3 back along x, hence {-1, 1, 2}.
    block.GetTransform().SetPosition({0, 0, 0});
    const auto moved = TakeMoved(engine);
    ASSERT_EQ(moved.size(), 1u) << "a parent's move is listed once; systems walk its children";
    EXPECT_EQ(moved[0], &block.GetTransform());
    ExpectNear(piece.GetTransform().GetPosition(), {-1, 1, 2}); // the piece moves with its block
}
