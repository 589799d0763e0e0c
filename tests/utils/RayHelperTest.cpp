/*
 * Casts rays into small scenes and checks which object, component and point the helpers report.
 * The fixture gives each test its own engine with physics and input; Box places colliders on the z
 * axis, where rays from the origin along +z meet them in order of depth. Layers tell the boxes
 * apart, and the two marker components tell a search on the struck object from one that climbs to
 * its parents. The pointer tests move the pointer, run a frame and then ask the helper.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "utils/CameraHelper.h"
#include "utils/InputHelper.h"
#include "utils/RayHelper.h"

namespace {

// Empty types to search for. Having two lets a test put one on the shape and the other on its
// parent alone.
class Marker : public engine::Component {};
class RootMarker : public engine::Component {};

struct RayHelperTest : ::testing::Test {
    // Declared first because the two members below are built from it, and members are initialised
    // in order of declaration.
    engine::Engine engine;
    // The engine takes over the system through the unique_ptr; the fixture keeps just a reference
    // to it.
    engine::PhysicsWorld& physics = engine.AddSystem(std::make_unique<engine::PhysicsWorld>(engine));
    engine::Input& input = engine.AddSystem(std::make_unique<engine::Input>(engine));

    // Centres a box on the z axis with the collider's default size, one unit deep: a box at z 8 is
    // met at 7.5.
    engine::SceneObject& Box(const char* name, float z, int layer, engine::Transform* parent = nullptr) {
        engine::SceneObject& object = engine.CreateObject(name, parent);
        object.SetLayer(layer);
        object.GetTransform().SetPosition({0.0f, 0.0f, z});
        object.AddComponent<engine::BoxCollider>();
        return object;
    }
};

} // namespace

TEST_F(RayHelperTest, LayerArgumentIsALayerNumber) {
    // The mask has the one bit of the layer set: 1 << 8 is 256, and 1 << 0 is 1.
    EXPECT_EQ(utils::RayHelper::LayerMaskOf(8), 256u);
    EXPECT_EQ(utils::RayHelper::LayerMaskOf(0), 1u);
    // 40 wraps to 40 - 32 = 8, hence the same mask as for layer 8.
    EXPECT_EQ(utils::RayHelper::LayerMaskOf(40), 256u) << "modulo 32";
}

TEST_F(RayHelperTest, MaskOfEightHitsOnlyLayerEight) {
    // Nearer than the block, with its face at 2.5, but on layer 0. A cast that ignored the layer
    // would report this one.
    Box("front", 3.0f, 0).AddComponent<Marker>();
    engine::SceneObject& block = Box("block", 8.0f, 8);
    block.AddComponent<Marker>();
    const engine::Ray ray{{0, 0, 0}, {0, 0, 1}};
    Marker* marker = nullptr;
    engine::PhysicsRaycastHit hit;
    ASSERT_TRUE(
        utils::RayHelper::RaycastForComponent(physics, ray, engine::UNLIMITED_DISTANCE, 8, marker, hit));
    EXPECT_EQ(&marker->GetSceneObject(), &block);
    EXPECT_NEAR(hit.point.z, 7.5f, 1e-4f);
    // Without a distance and a layer the nearest box wins, here the one on layer 0.
    ASSERT_TRUE(utils::RayHelper::RaycastForComponent(physics, ray, marker, hit));
    EXPECT_EQ(marker->GetSceneObject().GetName(), "front");
    // Five units reach the front box, which is on the wrong layer, but not the block's face at
    // 7.5. The marker still points at the front box from the call before, so the null below shows
    // that a miss resets it.
    EXPECT_FALSE(utils::RayHelper::RaycastForComponent(physics, ray, 5.0f, 8, marker, hit));
    EXPECT_EQ(marker, nullptr) << "cleared first";
}

TEST_F(RayHelperTest, InParentSearchesAncestors) {
    engine::SceneObject& root = engine.CreateObject("root");
    // The root carries the marker but no collider, so the ray can strike only its child.
    root.AddComponent<RootMarker>();
    Box("part", 4.0f, 8, &root.GetTransform());
    const engine::Ray ray{{0, 0, 0}, {0, 0, 1}};
    RootMarker* found = nullptr;
    engine::PhysicsRaycastHit hit;
    // The ray does strike the part; the result is false because this form looks for the component
    // on the struck object itself.
    EXPECT_FALSE(utils::RayHelper::RaycastForComponent(physics, ray, found, hit));
    ASSERT_TRUE(utils::RayHelper::RaycastForComponentInParent(physics, ray, found, hit));
    EXPECT_EQ(&found->GetSceneObject(), &root);
}

TEST_F(RayHelperTest, InputHelperCastsThroughThePointer) {
    engine::SceneObject& cameraObject = engine.CreateObject("camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.screenSize = {540.0f, 960.0f};
    engine::SceneObject& block = Box("block", 10.0f, 8);
    block.AddComponent<Marker>();
    // Stands between the camera and the block on another layer, so the cast must pass through it.
    Box("other", 5.0f, 0);
    // The middle of the 540x960 screen, from which the ray runs along the camera's axis. A frame
    // is run after each move, before the helper is asked.
    input.DevicePointerMove({270.0f, 480.0f});
    engine.RunFrame(1.0f / 60.0f);
    engine::PhysicsRaycastHit hit;
    // The plain form gives the struck object, the template form its component.
    EXPECT_EQ(utils::InputHelper::HitRaycast3D(camera, 8, hit), &block);
    EXPECT_EQ(utils::InputHelper::HitRaycast3D<Marker>(camera, 8, hit), block.GetComponent<Marker>());
    // 260 to the side of the centre and 470 from it in height, so the ray passes well clear of a
    // one-unit box ten units away.
    input.DevicePointerMove({10.0f, 10.0f});
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(utils::InputHelper::HitRaycast3D(camera, 8, hit), nullptr);
}

TEST_F(RayHelperTest, TouchPointOfBothCameraKinds) {
    engine::SceneObject& cameraObject = engine.CreateObject("camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.screenSize = {500.0f, 1000.0f};
    input.DevicePointerMove({250.0f, 500.0f});
    engine.RunFrame(1.0f / 60.0f);
    camera.orthographic = true;
    cameraObject.GetTransform().SetPosition({3.0f, 4.0f, -10.0f});
    const glm::vec2 ortho = utils::CameraHelper::GetTouchPoint(camera);
    // In the orthographic view the screen's centre falls on the camera's own x and y.
    EXPECT_NEAR(ortho.x, 3.0f, 1e-4f);
    EXPECT_NEAR(ortho.y, 4.0f, 1e-4f);
    camera.orthographic = false;
    const glm::vec2 perspective = utils::CameraHelper::GetTouchPoint(camera);
    // The screen centre at depth p.z = -10 lies straight behind the camera: w = (3, 4, -20).
    EXPECT_NEAR(perspective.x, -3.0f, 1e-3f);
    // Twice the camera's y less the y of w: 8 - 4 = 4. The x expected above is that of w with its
    // sign turned.
    EXPECT_NEAR(perspective.y, 2.0f * 4.0f - 4.0f, 1e-3f);
}

TEST_F(RayHelperTest, TwoDimensionalCastsFindTheComponentOnTheShapeOrAbove) {
    // Added in this test alone; the fixture has just the 3D world.
    auto& world = engine.AddSystem(std::make_unique<engine::Physics2DWorld>());
    engine::SceneObject& root = engine.CreateObject("root");
    root.AddComponent<RootMarker>();
    engine::SceneObject& panel = engine.CreateObject("panel", &root.GetTransform());
    panel.SetLayer(5);
    panel.GetTransform().SetPosition({3.0f, 0.0f, 10.0f});
    // Two units wide around x 3, so it spans x from 2 to 4 and its near edge is the hit point
    // expected below.
    panel.AddComponent<engine::BoxCollider2D>().SetSize({2.0f, 2.0f});
    panel.AddComponent<Marker>();
    // A 2D cast ignores z: from (0, 0) along x it meets the panel at x = 2.
    const engine::Ray ray{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    Marker* marker = nullptr;
    engine::Physics2DRaycastHit hit;
    ASSERT_TRUE(utils::RayHelper::RaycastForComponent2D(world, ray, 10.0f, 5, marker, hit));
    EXPECT_EQ(&marker->GetSceneObject(), &panel);
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-4f);
    EXPECT_FALSE(utils::RayHelper::RaycastForComponent2D(world, ray, 10.0f, 8, marker, hit))
        << "layer 8 only";
    EXPECT_EQ(marker, nullptr) << "cleared first";
    RootMarker* found = nullptr;
    // The panel is struck but RootMarker sits on its parent, so this form finds nothing and the
    // InParent form after it succeeds.
    EXPECT_FALSE(utils::RayHelper::RaycastForComponent2D(world, ray, 10.0f, 5, found, hit));
    ASSERT_TRUE(utils::RayHelper::RaycastForComponentInParent2D(world, ray, 10.0f, 5, found, hit));
    EXPECT_EQ(&found->GetSceneObject(), &root);

    // Through the pointer: a camera at the origin looks down +z at the panel's plane.
    engine::SceneObject& cameraObject = engine.CreateObject("camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.screenSize = {540.0f, 960.0f};
    // Moved onto the camera's axis, so that a pointer in the middle of the screen meets it.
    panel.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    input.DevicePointerMove({270.0f, 480.0f});
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(utils::InputHelper::HitRaycast2D(camera, 5, hit), &panel);
    // The panel has no RootMarker, so the template form must climb to the parent, unlike
    // RaycastForComponent2D above.
    EXPECT_EQ(utils::InputHelper::HitRaycast2D<RootMarker>(camera, 5, hit), root.GetComponent<RootMarker>());
    EXPECT_EQ(utils::InputHelper::HitRaycast2D(camera, 6, hit), nullptr);
    input.DevicePointerMove({10.0f, 10.0f});
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(utils::InputHelper::HitRaycast2D(camera, 5, hit), nullptr);
}
