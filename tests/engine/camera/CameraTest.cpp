/*
 * Checks that the camera's conversions between screen pixels, world points and rays agree with one
 * another and with its matrices. The fixture sets a 540 by 960 screen, whose centre is (270, 480),
 * and a turned camera away from the origin, so that an error in rotation or position shows. Tests
 * that compare with fixed axes reset the rotation first.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"

using namespace engine;

namespace {

struct CameraTest : ::testing::Test {
    // The members initialize each other in order of declaration: the object needs the engine, and
    // the camera needs the object.
    Engine engine;
    SceneObject& object = engine.CreateObject("camera");
    Camera& camera = object.AddComponent<Camera>();

    CameraTest() {
        camera.screenSize = {540.0f, 960.0f};
        object.GetTransform().SetPosition({1.0f, 8.0f, -10.0f});
        object.GetTransform().SetEulerAngles({30.0f, 20.0f, 0.0f});
    }
};

// Compares each component with an absolute tolerance, so the allowed error must suit the unit,
// such as pixels or world units.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST_F(CameraTest, CentreOfAPerspectiveScreenLooksAlongTheViewDirection) {
    const Ray ray = camera.ScreenPointToRay({270.0f, 480.0f});
    ExpectNear(ray.direction, object.GetTransform().Forward(), 1e-5f);
    // A ray starts on the near plane, not at the camera's position.
    ExpectNear(ray.origin,
               object.GetTransform().GetPosition() + object.GetTransform().Forward() * camera.nearClipPlane);
}

TEST_F(CameraTest, ScreenCornersSpanTheFieldOfView) {
    object.GetTransform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    const Ray top = camera.ScreenPointToRay({270.0f, 960.0f});
    // With no rotation the camera looks along +z, so the dot product is the cosine of the angle
    // from the centre to the top edge. That is half the field of view, which is therefore the
    // vertical one.
    const float angle = glm::degrees(std::acos(glm::dot(top.direction, glm::vec3(0, 0, 1))));
    EXPECT_NEAR(angle, camera.fieldOfView * 0.5f, 1e-3f);
    EXPECT_GT(top.direction.y, 0.0f) << "screen y grows upwards";
    EXPECT_GT(camera.ScreenPointToRay({540.0f, 480.0f}).direction.x, 0.0f) << "screen x grows to the right";
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    for (const bool ortho : {false, true}) {
        camera.orthographic = ortho;
        // The third component is the depth of the point in front of the camera, in world units.
        const glm::vec3 screen(100.0f, 700.0f, 12.5f);
        const glm::vec3 world = camera.ScreenToWorldPoint(screen);
        ExpectNear(camera.WorldToScreenPoint(world), screen, 2e-2f);
        // The point lies on the ray through the same pixel.
        const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        const glm::vec3 toPoint = world - ray.origin;
        ExpectNear(glm::normalize(toPoint), ray.direction, 1e-4f);
    }
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndSpanItsSize) {
    camera.orthographic = true;
    camera.orthographicSize = 4.0f;
    object.GetTransform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    const Ray bottom = camera.ScreenPointToRay({270.0f, 0.0f});
    const Ray top = camera.ScreenPointToRay({270.0f, 960.0f});
    ExpectNear(bottom.direction, {0, 0, 1}, 1e-6f);
    ExpectNear(top.direction, {0, 0, 1}, 1e-6f);
    // The orthographic size is half the visible height, so 4 gives 8 from bottom to top.
    EXPECT_NEAR(top.origin.y - bottom.origin.y, 8.0f, 1e-4f);
}

TEST_F(CameraTest, MatricesMapTheViewCentreToTheClipCentre) {
    const glm::vec3 ahead = object.GetTransform().GetPosition() + object.GetTransform().Forward() * 20.0f;
    const glm::vec4 clip = camera.GetProjectionMatrix() * camera.GetViewMatrix() * glm::vec4(ahead, 1.0f);
    // Dividing by w turns clip coordinates into normalized ones, where the centre of the view is
    // 0.
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-4f);
    EXPECT_GT(clip.w, 0.0f) << "in front of the eye";
    const glm::vec3 screen = camera.WorldToScreenPoint(ahead);
    EXPECT_NEAR(screen.x, 270.0f, 1e-2f);
    // The depth comes back as the distance of 20 used above, not as a value from 0 to 1.
    EXPECT_NEAR(screen.z, 20.0f, 1e-3f);
}
