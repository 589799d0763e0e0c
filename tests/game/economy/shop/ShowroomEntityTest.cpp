// The showroom's turntable: a bob of 0.25 up and back in 4 seconds with a full turn, looping, and
// every new model starting the animation over from the bottom at rotation 0.

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "game/economy/shop/ShowroomEntity.h"

namespace {

// Runs a showroom with one turntable child in a headless engine and reads the animation back from
// the child's local transform. Time passes only through fixed frames of 1/60 second, so the
// results don't depend on the machine's speed. The scene builder fills the two raw pointers, which
// belong to the scene and last only as long as it does.
class ShowroomEntityTest : public ::testing::Test {
protected:
    ShowroomEntityTest() {
        engine::EngineOptions options;
        options.headless = true;
        engine = std::make_unique<engine::Engine>(options);
        engine->RegisterScene("Showroom", [this](engine::Scene& scene, engine::Container&) {
            auto& room = scene.CreateObject("Showroom");
            auto& table = scene.CreateObject("Turntable", &room.GetTransform());
            turntable = &table.GetTransform();
            showroom = &room.AddComponent<game::ShowroomEntity>();
            showroom->fallObjectTransform = turntable;
        });
        engine->LoadScene("Showroom");
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine->RunFrame(1.0f / 60.0f);
        }
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number doesn't lose
    // one: 1.5 seconds gives 90.5, cut to 90 frames.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    float Height() const { return turntable->GetLocalPosition().y; }
    // Degrees about the up axis, 0 to 360.
    float Turn() const {
        // For a pure turn about the up axis, y and w are the sine and cosine of half the angle. A
        // quaternion and its negative are the same rotation, so 270 degrees may come out as -90,
        // which the loop lifts back to 270.
        const glm::quat q = turntable->GetLocalRotation();
        float degrees = glm::degrees(2.0f * std::atan2(q.y, q.w));
        while (degrees < 0.0f) {
            degrees += 360.0f;
        }
        return std::fmod(degrees, 360.0f);
    }

    std::unique_ptr<engine::Engine> engine;
    engine::Transform* turntable = nullptr;
    game::ShowroomEntity* showroom = nullptr;
};

// Measures the short way round the circle: 359 and 1 differ by 358, so the result is 2.
float TurnDistance(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST_F(ShowroomEntityTest, BobsAndTurnsOnceEveryFourSecondsWithoutEnd) {
    Seconds(1.0);
    EXPECT_NEAR(Height(), 0.125f, 0.01f); // half way up an in-out sine
    // A full turn in 4 seconds is 1.5 degrees a frame, so a tolerance of 2 allows for one frame of
    // offset.
    EXPECT_NEAR(TurnDistance(Turn(), 90.0f), 0.0f, 2.0f);
    Seconds(1.0);
    EXPECT_NEAR(Height(), 0.25f, 0.005f);
    EXPECT_NEAR(TurnDistance(Turn(), 180.0f), 0.0f, 2.0f);
    Seconds(1.0);
    EXPECT_NEAR(TurnDistance(Turn(), 270.0f), 0.0f, 2.0f);
    Seconds(2.0); // a second into the next loop
    EXPECT_NEAR(Height(), 0.125f, 0.01f);
    EXPECT_NEAR(TurnDistance(Turn(), 90.0f), 0.0f, 2.0f);
}

TEST_F(ShowroomEntityTest, ANewModelReplacesTheOldAndStartsFromTheBottomAtRotationZero) {
    const engine::ObjectTemplate first{"Model First", [](engine::SceneObject&) {}};
    const engine::ObjectTemplate second{"Model Second", [](engine::SceneObject&) {}};
    showroom->ChangeFallObjectMesh(first);
    Seconds(1.5); // mid-bob, mid-turn
    // Makes sure the swap happens well away from the start; otherwise the reset checked below
    // would prove nothing.
    ASSERT_GT(Height(), 0.1f);
    showroom->ChangeFallObjectMesh(second);
    // No frame has run since the swap, so the call itself must put the turntable back.
    EXPECT_NEAR(Height(), 0.0f, 1e-4f);
    EXPECT_NEAR(TurnDistance(Turn(), 0.0f), 0.0f, 0.5f);
    Frames(1);
    ASSERT_EQ(turntable->GetChildCount(), 1u);
    EXPECT_EQ(turntable->GetChild(0).GetSceneObject().GetName(), "Model Second");
    EXPECT_EQ(showroom->GetCurrentModel()->GetName(), "Model Second");
    Seconds(1.0);
    EXPECT_NEAR(Height(), 0.125f, 0.01f); // the animation runs on from its start
}

} // namespace
