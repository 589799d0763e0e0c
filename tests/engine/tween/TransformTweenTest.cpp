/*
 * Checks the tweens that drive a scene object's transform, by running a real engine frame by frame
 * and reading the transform back. A test creates objects, starts tweens through the engine's own
 * manager, lets time pass with Frames and then compares position, rotation or scale. The parent is
 * often moved, scaled or turned first, so that world space and local space give different answers.
 * The last tests cover lifetime: a tween must end with the object whose transform it writes.
 */
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Transform;
using engine::Tween;
using engine::TweenManager;

// Passes when each component differs by less than eps. EXPECT_TRUE reports this line rather than
// the caller's, so the message prints both vectors to help find the check that failed.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

struct TransformTweens : ::testing::Test {
    engine::Engine eng;
    // Bound to a member of eng, so eng has to stay declared above it: members are initialised in
    // declaration order.
    TweenManager& tweens = eng.GetTweens();

    Transform& MakeTransform(const std::string& name, Transform* parent = nullptr) {
        return eng.CreateObject(name, parent).GetTransform();
    }
    // Time moves in steps of 1/60 s, so 60 frames make one second. Tests that need a finished
    // tween run at least one frame more, which keeps them clear of rounding in the summed steps.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            eng.RunFrame(1.0f / 60.0f);
        }
    }
};

TEST_F(TransformTweens, MoveIsInWorldSpaceLocalMoveInTheParentsSpace) {
    Transform& parent = MakeTransform("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& a = MakeTransform("a", &parent);
    Transform& b = MakeTransform("b", &parent);
    // The parent sits at x = 10 with scale 2, so world (12, 4, 0) is local ((12 - 10) / 2, 4 / 2,
    // 0) = (1, 2, 0). In the other direction, local (1, 1, 1) is world (10 + 2, 2, 2). The values
    // given to the tweens are compared exactly, the converted ones with a tolerance.
    tweens.Move(a, {12, 4, 0}, 1.0f);
    tweens.LocalMove(b, {1, 1, 1}, 1.0f);
    Frames(61);
    EXPECT_EQ(a.GetPosition(), glm::vec3(12, 4, 0));
    ExpectNear(a.GetLocalPosition(), {1, 2, 0});
    EXPECT_EQ(b.GetLocalPosition(), glm::vec3(1, 1, 1));
    ExpectNear(b.GetPosition(), {12, 2, 2});
}

TEST_F(TransformTweens, OneAxisMovesLeaveTheOtherAxesToOthers) {
    Transform& t = MakeTransform("t");
    t.SetPosition({1, 2, 3});
    tweens.MoveY(t, 5.0f, 1.0f).SetEase(Ease::Linear);
    // With no parent, local z and world z are the same, so the two tweens share one position and
    // must each write a single component of it.
    tweens.LocalMoveZ(t, -3.0f, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    // Done halfway through both tweens. A tween that wrote back the whole position it read at its
    // start would return x to 1, and the final check for 7 would fail.
    t.SetPosition({7, t.GetPosition().y, t.GetPosition().z}); // someone else moves x meanwhile
    Frames(31);
    EXPECT_EQ(t.GetPosition(), glm::vec3(7, 5, -3));
}

TEST_F(TransformTweens, RotateTurnsTheShortestWayToTheEulerAngles) {
    Transform& t = MakeTransform("t");
    t.SetEulerAngles({0, 350, 0});
    // From 350 to 20 degrees the short way is +30 through zero, not -330. Half the time gives 350
    // + 15 = 365, which is 5 degrees, and forward is then (sin 5, 0, cos 5).
    tweens.Rotate(t, {0, 20, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    ExpectNear(t.Forward(), glm::vec3(glm::sin(glm::radians(5.0f)), 0, glm::cos(glm::radians(5.0f))), 1e-3f);
    Frames(31);
    // The transform normalises what it stores, so equal up to the last bit.
    EXPECT_NEAR(glm::dot(t.GetRotation(), engine::QuatFromEuler({0, 20, 0})), 1.0f, 1e-6f);
}

TEST_F(TransformTweens, IncrementalLocalRotationKeepsTurning) {
    Transform& parent = MakeTransform("parent");
    parent.SetLocalEulerAngles({0, 0, 30}); // the turn is in the parent's space
    Transform& t = MakeTransform("t", &parent);
    tweens.LocalRotate(t, {0, 180, 0}, 2.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Incremental);
    Frames(180); // 3 s: 270 degrees
    // After 3 s one loop of 180 degrees and half of the next are done. Turning +z by 270 degrees
    // about y gives x = sin 270 = -1. This also fixes the direction, since turning the other way
    // would give +1.
    ExpectNear(t.GetLocalRotation() * glm::vec3(0, 0, 1), {-1, 0, 0}, 1e-3f);
    Frames(61);
    ExpectNear(t.GetLocalRotation() * glm::vec3(0, 0, 1), {0, 0, 1}, 1e-3f); // a full turn
}

TEST_F(TransformTweens, RotateByAddsTurnsAboutAWorldAxis) {
    Transform& parent = MakeTransform("parent");
    parent.SetLocalEulerAngles({90, 0, 0}); // the child's own up is not the world's
    Transform& t = MakeTransform("t", &parent);
    const glm::quat start = t.GetRotation();
    // 720 degrees in 4 s is 180 degrees per second. The end orientation equals the start, so
    // blending between the two orientations would not move at all; the turn has to be followed as
    // an angle.
    tweens.RotateBy(t, {0, 1, 0}, 720.0f, 4.0f).SetEase(Ease::Linear);
    Frames(30); // 0.5 s: 90 degrees about world up
    // Multiplying on the left applies the turn in world space, after the start rotation. The
    // checks take the absolute dot product because q and -q are the same rotation.
    const glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * start;
    EXPECT_NEAR(std::abs(glm::dot(t.GetRotation(), expected)), 1.0f, 1e-4f);
    Frames(211);
    EXPECT_NEAR(std::abs(glm::dot(t.GetRotation(), start)), 1.0f, 1e-4f); // two full turns
    // A zero vector has no direction to turn about, so the call itself throws, before a frame is
    // run.
    EXPECT_THROW(tweens.RotateBy(t, {0, 0, 0}, 90.0f, 1.0f), std::invalid_argument);
}

TEST_F(TransformTweens, ScaleAndPunchScaleEndAtTheirValues) {
    Transform& a = MakeTransform("a");
    Transform& b = MakeTransform("b");
    b.SetLocalScale({1.5f, 1.5f, 1.0f});
    tweens.Scale(a, {2, 3, 4}, 0.5f);
    Tween punch = tweens.PunchScale(b, {1.1f, 1.1f, 0.0f}, 0.25f, 10, 1.0f).SetId("punchMassText");
    // Five frames are about 0.083 s, inside the 0.25 s punch, so the scale must be away from its
    // rest. The next 40 frames take both tweens past their ends.
    Frames(5);
    EXPECT_NE(b.GetLocalScale(), glm::vec3(1.5f, 1.5f, 1.0f));
    Frames(40);
    EXPECT_EQ(a.GetLocalScale(), glm::vec3(2, 3, 4));
    EXPECT_EQ(b.GetLocalScale(), glm::vec3(1.5f, 1.5f, 1.0f));
    EXPECT_FALSE(punch.IsActive());
}

TEST_F(TransformTweens, LocalPathFollowsThePointsInTheParentsSpace) {
    Transform& parent = MakeTransform("parent");
    parent.SetLocalPosition({0, 100, 0});
    Transform& icon = MakeTransform("icon", &parent);
    icon.SetLocalPosition({0, 0, 0});
    // The list leaves out the start: the path begins where the icon stands, at local (0, 0, 0).
    // The parent's y of 100 would show up if the points were taken as world positions.
    tweens
        .LocalMovePath(icon, {{50, 0, 0}, {50, 50, 0}, {0, 50, 0}}, 2.0f,
                       {.topDown2D = true, .resolution = 10})
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
    // One frame short of a 120-frame pass. Along straight legs of 50 units, one frame covers 150 /
    // 120 = 1.25 units, which is why the tolerance is 1.5.
    Frames(119);
    ExpectNear(icon.GetLocalPosition(), {0, 50, 0}, 1.5f);
    Frames(2); // the next pass starts again from the first point
    ExpectNear(icon.GetLocalPosition(), {0, 0, 0}, 1.5f);

    Transform& walker = MakeTransform("walker");
    tweens.MovePath(walker, {{0, 0, 10}}, 0.5f);
    Frames(31);
    EXPECT_EQ(walker.GetPosition(), glm::vec3(0, 0, 10));
}

// Every transform tween takes the transform as its target.
TEST_F(TransformTweens, EveryKindIsKilledByItsTransform) {
    const std::vector<std::pair<std::string, std::function<Tween(Transform&)>>> makers = {
        {"Move",
         [&](Transform& t) {
             return tweens.Move(t, {1, 1, 1}, 1.0f);
         }},
        {"MoveX", [&](Transform& t) { return tweens.MoveX(t, 1.0f, 1.0f); }},
        {"MoveY", [&](Transform& t) { return tweens.MoveY(t, 1.0f, 1.0f); }},
        {"MoveZ", [&](Transform& t) { return tweens.MoveZ(t, 1.0f, 1.0f); }},
        {"LocalMove",
         [&](Transform& t) {
             return tweens.LocalMove(t, {1, 1, 1}, 1.0f);
         }},
        {"LocalMoveX", [&](Transform& t) { return tweens.LocalMoveX(t, 1.0f, 1.0f); }},
        {"LocalMoveY", [&](Transform& t) { return tweens.LocalMoveY(t, 1.0f, 1.0f); }},
        {"LocalMoveZ", [&](Transform& t) { return tweens.LocalMoveZ(t, 1.0f, 1.0f); }},
        {"Rotate",
         [&](Transform& t) {
             return tweens.Rotate(t, {0, 90, 0}, 1.0f);
         }},
        {"LocalRotate",
         [&](Transform& t) {
             return tweens.LocalRotate(t, {0, 90, 0}, 1.0f);
         }},
        {"RotateBy",
         [&](Transform& t) {
             return tweens.RotateBy(t, {0, 1, 0}, 90.0f, 1.0f);
         }},
        {"Scale",
         [&](Transform& t) {
             return tweens.Scale(t, {2, 2, 2}, 1.0f);
         }},
        {"PunchScale",
         [&](Transform& t) {
             return tweens.PunchScale(t, {1, 1, 1}, 1.0f);
         }},
        {"MovePath",
         [&](Transform& t) {
             return tweens.MovePath(t, {{1, 0, 0}}, 1.0f);
         }},
        {"LocalMovePath",
         [&](Transform& t) {
             return tweens.LocalMovePath(t, {{1, 0, 0}}, 1.0f);
         }},
    };
    Transform& t = MakeTransform("t");
    for (const auto& [name, make] : makers) {
        // No frame runs between making and killing, so the tween is found by its target even
        // before it starts. It is gone before the next kind is made, which keeps the expected
        // count at 1.
        Tween tween = make(t);
        EXPECT_EQ(tweens.KillByTarget(&t), 1) << name;
        EXPECT_FALSE(tween.IsActive()) << name;
    }
}

TEST_F(TransformTweens, DestroyingTheObjectKillsItsTweensAndSequences) {
    auto& ball = eng.CreateObject("ball");
    auto& other = eng.CreateObject("other");
    bool completed = false;
    Tween move = tweens.Move(ball.GetTransform(), {0, 5, 0}, 1.0f).OnComplete([&] { completed = true; });
    engine::Sequence seq = tweens.CreateSequence();
    // The sequence has no target of its own, and at frame 10 it is still in its 0.5 s interval. It
    // must end all the same, because it holds a tween of the destroyed object.
    seq.AppendInterval(0.5f).Append(tweens.Scale(ball.GetTransform(), {2, 2, 2}, 1.0f));
    Tween survivor = tweens.MoveX(other.GetTransform(), 3.0f, 1.0f);
    Frames(10);
    engine::Destroy(ball);
    Frames(1); // destroyed at the end of this frame
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(survivor.IsActive());
    Frames(100); // nothing may touch the destroyed transform now
    EXPECT_FALSE(completed);
    EXPECT_EQ(other.GetTransform().GetPosition().x, 3.0f);
}

TEST_F(TransformTweens, ACompletionThatDestroysItsOwnObjectIsSafe) {
    auto& piece = eng.CreateObject("piece");
    Transform& t = piece.GetTransform();
    int kills = 0;
    // The callback frees the transform in the middle of the manager's update, while this tween is
    // completing and the rotation is still running. Two kills in total mean that neither OnKill
    // was lost or called twice.
    tweens.MoveY(t, 2.0f, 0.1f).OnComplete([&] { engine::DestroyImmediate(piece); }).OnKill([&] { ++kills; });
    tweens.RotateBy(t, {0, 1, 0}, 720.0f, 4.0f).OnKill([&] { ++kills; });
    Frames(10);
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(tweens.GetActiveCount(), 0);
    Frames(10);
}

} // namespace
