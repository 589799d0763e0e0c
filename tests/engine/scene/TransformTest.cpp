#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/Engine.h"

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

struct TransformFixture : ::testing::Test {
    engine::Engine engine;
};

} // namespace

TEST_F(TransformFixture, WorldPlacementFollowsTheParent) {
    auto& parent = engine.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& child = engine.CreateObject("child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // +Z turned 90 degrees about Y is +X, scaled by 2.
    ExpectNear(child.GetTransform().GetPosition(), {12, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
    child.GetTransform().SetPosition({10, 4, 0});
    ExpectNear(child.GetTransform().GetLocalPosition(), {0, 2, 0});
}

TEST_F(TransformFixture, ParentingKeepsWorldPlacementOnlyWhenAsked) {
    auto& parent = engine.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({5, 5, 5});
    auto& a = engine.CreateObject("a");
    a.GetTransform().SetLocalPosition({1, 2, 3});
    a.GetTransform().SetParent(&parent.GetTransform(), true);
    ExpectNear(a.GetTransform().GetPosition(), {1, 2, 3});
    ExpectNear(a.GetTransform().GetLocalPosition(), {-4, -3, -2});

    auto& b = engine.CreateObject("b");
    b.GetTransform().SetLocalPosition({1, 2, 3});
    b.GetTransform().SetParent(&parent.GetTransform(), false);
    ExpectNear(b.GetTransform().GetLocalPosition(), {1, 2, 3});
    ExpectNear(b.GetTransform().GetPosition(), {6, 7, 8});

    EXPECT_EQ(&parent.GetTransform().GetChild(0), &a.GetTransform());
    EXPECT_EQ(&parent.GetTransform().GetChild(1), &b.GetTransform());
    b.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(&parent.GetTransform().GetChild(0), &b.GetTransform());
    EXPECT_EQ(a.GetTransform().GetSiblingIndex(), 1u);

    a.GetTransform().SetParent(nullptr);
    ExpectNear(a.GetTransform().GetPosition(), {1, 2, 3});
    EXPECT_EQ(parent.GetTransform().GetChildCount(), 1u);
}

TEST_F(TransformFixture, ParentingUnderADescendantIsRefused) {
    auto& a = engine.CreateObject("a");
    auto& b = engine.CreateObject("b", &a.GetTransform());
    EXPECT_THROW(a.GetTransform().SetParent(&b.GetTransform()), std::logic_error);
}

TEST_F(TransformFixture, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 270, 5}};
    for (const auto& e : cases) {
        auto q = engine::QuatFromEuler(e);
        auto back = engine::QuatFromEuler(engine::EulerFromQuat(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(engine::EulerFromQuat(engine::QuatFromEuler({10, 20, 30})), {10, 20, 30}, 1e-3f);
}

TEST_F(TransformFixture, MovesByTheGameAreListedOnceAndPhysicsWritesAreNot) {
    auto& a = engine.CreateObject("a");
    auto& b = engine.CreateObject("b");
    a.GetTransform().SetLocalPosition({1, 0, 0});
    a.GetTransform().SetLocalPosition({2, 0, 0});
    b.GetTransform().SetPoseFromPhysics({3, 0, 0}, glm::quat(1, 0, 0, 0));
    auto moved = engine.TakeMovedTransforms();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], &a.GetTransform());
    EXPECT_TRUE(engine.TakeMovedTransforms().empty());
    a.GetTransform().SetLocalPosition({3, 0, 0});
    engine::DestroyImmediate(a);
    EXPECT_TRUE(engine.TakeMovedTransforms().empty()) << "a destroyed transform is not handed out";
}
