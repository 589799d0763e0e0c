/*
 * Checks how virtual cameras steer the real one. A virtual camera is an object with a pose and a
 * priority; when a frame runs, the pose of the live one, after following, aiming, noise and shake,
 * ends up on the transform of the object that holds the brain. The tests therefore change a
 * virtual camera, run a frame and read the real object's transform, which shows nothing new until
 * that frame has run.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraBrain.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/scene/SceneObject.h"

namespace {

class VirtualCameras : public ::testing::Test {
protected:
    VirtualCameras() {
        engine::AddPlatformSystems(engine);
        real = &engine.CreateObject("MainCamera");
        brain = &real->AddComponent<engine::VirtualCameraBrain>();
    }
    // Priorities are equal unless a test says otherwise, so the camera enabled last wins. The
    // position is set before the component is added.
    engine::VirtualCamera& Make(const std::string& name, glm::vec3 position, int priority = 10) {
        auto& object = engine.CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& camera = object.AddComponent<engine::VirtualCamera>();
        camera.priority = priority;
        return camera;
    }
    void Frame() { engine.RunFrame(1.0f / 60.0f); }

    engine::Engine engine;
    engine::SceneObject* real = nullptr;
    engine::VirtualCameraBrain* brain = nullptr;
};

TEST_F(VirtualCameras, SwitchingIsActivatingOneAndDeactivatingTheOthers) {
    auto& start = Make("start", {0, 5, -10});
    auto& finish = Make("finish", {0, 20, -30});
    Frame();
    EXPECT_EQ(real->GetTransform().GetPosition(), glm::vec3(0, 20, -30)) << "the one enabled last is live";
    finish.GetSceneObject().SetActive(false);
    Frame();
    EXPECT_EQ(real->GetTransform().GetPosition(), glm::vec3(0, 5, -10));
    finish.GetSceneObject().SetActive(true);
    start.GetSceneObject().SetActive(false);
    Frame();
    EXPECT_EQ(real->GetTransform().GetPosition(), glm::vec3(0, 20, -30));

    start.GetSceneObject().SetActive(true);
    // start was enabled most recently, but its 5 loses to the 10 that finish has by default.
    start.priority = 5;
    Frame();
    EXPECT_EQ(real->GetTransform().GetPosition(), glm::vec3(0, 20, -30))
        << "a higher priority wins over recency";
}

TEST_F(VirtualCameras, FollowsAndLooksAtItsTargets) {
    auto& target = engine.CreateObject("ball");
    target.GetTransform().SetPosition({3, 0, 4});
    auto& camera = Make("shop", {0, 0, 0});
    camera.followOffset = {0, 2, -5};
    camera.Follow(&target.GetTransform());
    camera.LookAt(&target.GetTransform());
    Frame();
    // The target at (3, 0, 4) plus the offset (0, 2, -5). Looking back from there gives the
    // direction (0, -2, 5).
    EXPECT_EQ(real->GetTransform().GetPosition(), glm::vec3(3, 2, -1));
    const glm::vec3 toTarget = glm::normalize(glm::vec3(0, -2, 5));
    EXPECT_NEAR(glm::dot(real->GetTransform().Forward(), toTarget), 1.0f, 1e-4);

    target.GetTransform().SetPosition({10, 0, 0});
    Frame();
    EXPECT_EQ(real->GetTransform().GetPosition(), glm::vec3(10, 2, -5)) << "followed in the same frame";
}

TEST_F(VirtualCameras, NoiseShakesAroundThePoseAndStopsAtZero) {
    auto& camera = Make("start", {0, 5, -10});
    camera.noiseAmplitude = 2.0f;
    float largest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Frame();
        largest = std::max(largest, glm::length(real->GetTransform().GetPosition() - glm::vec3(0, 5, -10)));
    }
    EXPECT_GT(largest, 0.01f);
    // The upper bound keeps the shake small even at amplitude 2, and the lower one proves that it
    // moved at all during the 60 frames.
    EXPECT_LT(largest, 0.2f);
    camera.noiseAmplitude = 0.0f;
    Frame();
    EXPECT_EQ(real->GetTransform().GetPosition(), glm::vec3(0, 5, -10));
}

TEST_F(VirtualCameras, BlendsToTheNewCameraOverTheBlendTime) {
    brain->blendTime = 1.0f;
    Make("a", {0, 0, 0});
    Frame();
    EXPECT_EQ(real->GetTransform().GetPosition(), glm::vec3(0, 0, 0)) << "the first camera is cut to";
    Make("b", {10, 0, 0});
    Frame();
    // With the frame above this makes 30 frames of 1/60 s, half of the blend. The wide range
    // around 5 leaves room for an eased curve; 31 more frames pass the full second, and the
    // position must then be exactly b's.
    for (int i = 0; i < 29; ++i) {
        Frame();
    }
    const float x = real->GetTransform().GetPosition().x;
    EXPECT_GT(x, 3.0f);
    EXPECT_LT(x, 7.0f);
    for (int i = 0; i < 31; ++i) {
        Frame();
    }
    EXPECT_FLOAT_EQ(real->GetTransform().GetPosition().x, 10.0f);
}

TEST_F(VirtualCameras, AShakeTurnTurnsTheViewByItsDegreesAndNothingElse) {
    auto& camera = Make("start", {0, 5, -10});
    Frame();
    const glm::quat rest = real->GetTransform().GetRotation();
    camera.shakeTurn = {1.5f, -2.0f, 0.0f};
    Frame();
    EXPECT_EQ(real->GetTransform().GetPosition(), glm::vec3(0, 5, -10)) << "a turn, not a move";
    // Multiplying by the inverse of the resting rotation leaves just the added turn. Small turns
    // about two perpendicular axes combine like the sides of a right triangle: the root of 1.5² +
    // 2² is 2.5.
    const float degrees = glm::degrees(glm::angle(glm::inverse(rest) * real->GetTransform().GetRotation()));
    EXPECT_NEAR(degrees, 2.5f, 0.02f) << "1.5 and 2 degrees about two axes";
    camera.shakeTurn = glm::vec3(0.0f);
    Frame();
    EXPECT_NEAR(glm::dot(rest, real->GetTransform().GetRotation()), 1.0f, 1e-6f);
}

} // namespace
