/*
 * Casts rays into a world of flat colliders and compares the hit, its distance and its collider
 * with values worked out by hand. The fixture owns an engine with a 2D physics system added, and
 * its helpers build objects carrying one collider each. Table cases go through the planar Raycast,
 * and separate tests change transforms, layers and enabled state between casts. The last test
 * sends rays through space, where the z of each object decides which shape is met first. No frame
 * is run, so each query has to work from the state the scene holds at that moment.
 */
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/Ray.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/scene/SceneObject.h"

namespace {

struct Physics2DTest : ::testing::Test {
    engine::Engine engine;
    // Members are initialised in the order they are declared, so engine has to stay above this
    // reference, whose initialiser calls it.
    engine::Physics2DWorld& world = engine.AddSystem(std::make_unique<engine::Physics2DWorld>());

    engine::SceneObject& Box(const char* name, glm::vec3 at, glm::vec2 size, int layer = 0) {
        engine::SceneObject& object = engine.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(at);
        object.AddComponent<engine::BoxCollider2D>().SetSize(size);
        return object;
    }
    engine::SceneObject& Circle(const char* name, glm::vec3 at, float radius, int layer = 0) {
        engine::SceneObject& object = engine.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(at);
        object.AddComponent<engine::CircleCollider2D>().SetRadius(radius);
        return object;
    }
};

struct CastCase {
    const char* name;
    glm::vec2 origin;
    glm::vec2 direction;
    float maxDistance;
    float expected; // distance to the hit, negative for a miss
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CastCase; without it a failure would print the parameter's raw bytes.
void PrintTo(const CastCase& c, std::ostream* os) {
    *os << c.name;
}

class BoxCasts : public Physics2DTest, public ::testing::WithParamInterface<CastCase> {};

} // namespace

// A box of 2 x 1 at (5, 0) and a circle of radius 1 at (0, 5).
TEST_P(BoxCasts, TheDistanceToTheNearestShapeOrAMiss) {
    Box("box", {5.0f, 0.0f, 0.0f}, {2.0f, 1.0f});
    Circle("circle", {0.0f, 5.0f, 0.0f}, 1.0f);
    const CastCase& c = GetParam();
    const auto hit = world.Raycast(c.origin, c.direction, c.maxDistance);
    // Only a negative value means a miss: 0 is a real hit, expected of a ray that starts inside
    // the box.
    if (c.expected < 0.0f) {
        EXPECT_FALSE(hit.has_value());
    } else {
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->distance, c.expected, 1e-4f);
        // The direction is normalised so that {10, 0} still gives the point (4, 0). The zero
        // direction, which cannot be normalised, expects a miss and so never gets here.
        EXPECT_NEAR(glm::distance(hit->point, c.origin + glm::normalize(c.direction) * c.expected), 0.0f,
                    1e-4f);
    }
}

// The box covers x from 4 to 6 and y from -0.5 to 0.5, so a ray along y = 0.5 touches its edge,
// one along y = 0.6 passes over, and a length of 3.9 ends 0.1 short. Case names become test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics2D, BoxCasts,
    ::testing::Values(CastCase{"AlongXHitsTheBoxsNearEdge", {0, 0}, {1, 0}, 100.0f, 4.0f},
                      CastCase{"AnUnnormalisedDirectionMeasuresInWorldUnits", {0, 0}, {10, 0}, 100.0f, 4.0f},
                      CastCase{"TooShortMisses", {0, 0}, {1, 0}, 3.9f, -1.0f},
                      CastCase{"AlongYHitsTheCircle", {0, 0}, {0, 1}, 100.0f, 4.0f},
                      CastCase{"PassingAboveTheBoxMisses", {0, 0.6f}, {1, 0}, 100.0f, -1.0f},
                      CastCase{"GrazingTheBoxsTopEdgeHits", {0, 0.5f}, {1, 0}, 100.0f, 4.0f},
                      CastCase{"StartingInsideHitsAtOnce", {5, 0}, {0, 1}, 100.0f, 0.0f},
                      CastCase{"HeadingAwayMisses", {0, 0}, {-1, 0}, 100.0f, -1.0f},
                      CastCase{"AZeroDirectionHitsNothing", {0, 0}, {0, 0}, 100.0f, -1.0f}),
    [](const ::testing::TestParamInfo<CastCase>& info) { return std::string(info.param.name); });

TEST_F(Physics2DTest, ATurnedAndScaledBoxIsHitWhereItIs) {
    engine::SceneObject& box = Box("box", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f});
    box.GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    const auto hit = world.Raycast({-5.0f, 0.0f}, {1.0f, 0.0f});
    ASSERT_TRUE(hit.has_value());
    // Half the diagonal of a 2 x 2 square is about 1.414, so the corner lies at x = -1.414 and the
    // ray travels 3.586.
    EXPECT_NEAR(hit->distance, 5.0f - std::sqrt(2.0f), 1e-4f) << "the corner points at the ray";
    box.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    EXPECT_NEAR(world.Raycast({-5.0f, 0.0f}, {1.0f, 0.0f})->distance, 5.0f - 2.0f * std::sqrt(2.0f), 1e-4f);
}

TEST_F(Physics2DTest, TheNearestOnALayerAskedForWinsAndDisabledShapesAreLeftOut) {
    engine::SceneObject& near = Box("near", {2.0f, 0.0f, 0.0f}, {1.0f, 1.0f}, 3);
    engine::SceneObject& far = Box("far", {6.0f, 0.0f, 0.0f}, {1.0f, 1.0f}, 8);
    // The near edges lie at x = 1.5 and x = 5.5, both on the ray, so distance alone decides here.
    EXPECT_EQ(&world.Raycast({0, 0}, {1, 0})->collider->GetSceneObject(), &near);
    // The last argument is a mask with one bit per layer: bit 8 keeps the far box and drops the
    // near one on layer 3.
    EXPECT_EQ(&world.Raycast({0, 0}, {1, 0}, 100.0f, 1u << 8)->collider->GetSceneObject(), &far);
    near.GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(&world.Raycast({0, 0}, {1, 0})->collider->GetSceneObject(), &far);
    far.SetActive(false);
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}).has_value());
    engine::DestroyImmediate(far);
    // The near box still exists but is disabled, so a count of zero also shows that disabled
    // colliders are not counted.
    EXPECT_EQ(world.GetColliderCount(), 0u) << "a destroyed shape leaves the list";
}

TEST_F(Physics2DTest, ARayThroughSpaceMeetsEachShapeInItsOwnPlane) {
    Circle("back", {0.0f, 0.0f, 10.0f}, 1.0f);
    engine::SceneObject& front = Box("front", {0.5f, 0.0f, 4.0f}, {1.0f, 1.0f});
    const engine::Ray straight{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    const auto hit = world.GetRayIntersection(straight);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->GetSceneObject(), &front);
    // The distance runs along the ray to the plane z = 4. The box covers x from 0 to 1, so this
    // ray at x = 0 meets it right on its edge.
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
    EXPECT_FALSE(world.GetRayIntersection(straight, 3.0f).has_value()) << "beyond the length";
    // Slanted so that it crosses z = 4 beside the box and z = 10 inside the circle.
    const engine::Ray slanted{{-0.5f, 0.0f, 0.0f}, glm::normalize(glm::vec3(0.04f, 0.0f, 1.0f))};
    // At z = 4 the ray has x = -0.5 + 0.16 = -0.34, left of the box; at z = 10 it has x = -0.1,
    // well within the circle's radius of 1.
    const auto far = world.GetRayIntersection(slanted);
    ASSERT_TRUE(far.has_value());
    EXPECT_EQ(far->collider->GetSceneObject().GetName(), "back");
    const engine::Ray behind{{0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 1.0f}};
    EXPECT_FALSE(world.GetRayIntersection(behind).has_value()) << "shapes behind the origin";
}
