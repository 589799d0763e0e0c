// The demolition bench headless: a tap drops the sphere on the cube and frees pieces, the label
// follows the cube's integrity, the next tap hangs a fresh sphere, and drops wear the cube down.

#include "game/entities/blocks/BreakableObjectPiecesActivator.h"
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/ProjectFixture.h"
#include "game/entities/ball/FallObject.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/scenes/DemolitionScene.h"
#include "game/views/debug/DemolitionTest.h"

namespace {

using game::DemolitionSceneSettings;
using game::DemolitionTest;

// The tests play the demolition scene with a real physics world and scripted taps, then read the
// bench's own fields and the label on the canvas. Taps alternate: one drops the hanging sphere,
// the next replaces it with a fresh one. Robustness is a percentage that starts at 100 and falls
// with each drop, and the constructor leaves every test at the same start, with the first sphere
// hanging.
class DemolitionSceneTest : public projecttest::ProjectFixture {
protected:
    DemolitionSceneTest() {
        engine.AddSystem(engine::PhysicsWorld::FromAssets(engine));
        StartProject();
        // The scene has to be registered under its name before it can be loaded by it. The two
        // frames after the load let the scene come up before the bench is looked up.
        engine.RegisterScene(DemolitionSceneSettings::SCENE_NAME, game::MakeDemolitionSceneBuilder());
        engine.LoadScene(DemolitionSceneSettings::SCENE_NAME);
        Frames(2);
        bench = engine.GetActiveScene()->Find("DemolitionTest")->GetComponent<DemolitionTest>();
    }

    void TapAnywhere() {
        input->QueueTap({100.0f, 100.0f});
        Frames(2);
    }
    [[nodiscard]] std::string Label() const {
        return engine.GetActiveScene()->Find("Canvas")->GetComponentInChildren<engine::Text>()->GetText();
    }

    [[nodiscard]] int FallObjectCount() const {
        int count = 0;
        // Only root objects are looked at, so a FallObject on a child would not be counted.
        for (const auto& root : engine.GetActiveScene()->GetRootObjects()) {
            count += root->GetComponent<game::FallObject>() != nullptr ? 1 : 0;
        }
        return count;
    }

    // Belongs to the loaded scene, so it is good only as long as no test loads another.
    DemolitionTest* bench = nullptr;
};

} // namespace

TEST_F(DemolitionSceneTest, ADroppedSphereBreaksTheCubeAndTheLabelShowsWhatStands) {
    ASSERT_NE(bench, nullptr);
    ASSERT_NE(bench->cube, nullptr);
    ASSERT_NE(bench->sphere, nullptr);
    EXPECT_EQ(bench->cube->GetTotalPiece(), 512);
    EXPECT_EQ(Label(), "100%");
    Seconds(1.0);
    EXPECT_FLOAT_EQ(bench->cube->GetCurrentRobustness(), 100.0f) << "a hanging sphere breaks nothing";

    TapAnywhere();
    EXPECT_TRUE(bench->falling);
    Seconds(2.0);
    // How much breaks is left to the physics, so the test asks only for a value strictly between 0
    // and 100 and builds the expected label from that value.
    const float afterFirst = bench->cube->GetCurrentRobustness();
    EXPECT_LT(afterFirst, 100.0f);
    EXPECT_GT(afterFirst, 0.0f);
    EXPECT_EQ(Label(), DemolitionTest::IntegrityText(afterFirst));
}

TEST_F(DemolitionSceneTest, TheNextTapHangsAFreshSphereAndEveryDropWearsTheCubeDown) {
    TapAnywhere();
    Seconds(2.0);
    const float afterFirst = bench->cube->GetCurrentRobustness();
    ASSERT_LT(afterFirst, 100.0f);
    // Kept for comparing addresses only: the next tap removes this sphere, so it must not be
    // dereferenced afterwards.
    game::FallObject* used = bench->sphere;

    TapAnywhere();
    EXPECT_FALSE(bench->falling);
    ASSERT_NE(bench->sphere, nullptr);
    EXPECT_NE(bench->sphere, used) << "a fresh sphere";
    EXPECT_EQ(FallObjectCount(), 1) << "the used sphere is gone";
    EXPECT_TRUE(bench->sphere->GetRigidbody()->IsKinematic()) << "it hangs until the next tap";
    EXPECT_EQ(bench->sphere->GetTransform().GetPosition(), bench->dropPoints[1]) << "over the next point";
    Seconds(1.0);
    EXPECT_FLOAT_EQ(bench->cube->GetCurrentRobustness(), afterFirst) << "putting it back breaks nothing";

    float before = afterFirst;
    // Counting starts at 1 because one drop is already done, which makes five in all. Each round
    // uses two taps, so it ends with a sphere hanging and the next round's first tap is a drop
    // again.
    for (int drop = 1; drop < 5; ++drop) {
        SCOPED_TRACE(drop);
        TapAnywhere(); // drop
        Seconds(2.0);
        EXPECT_LT(bench->cube->GetCurrentRobustness(), before);
        before = bench->cube->GetCurrentRobustness();
        TapAnywhere(); // a fresh one
    }
    // The last tap only hung a sphere, so the label still shows what the last drop left.
    EXPECT_EQ(Label(), DemolitionTest::IntegrityText(before));
}

TEST(DemolitionIntegrityText, ShortestFloatFormThenPercent) {
    struct Case {
        float robustness;
        const char* text;
    };
    // 511 of 512 pieces in place: 99.8046875, which a float holds as 99.80469 at its shortest.
    for (const Case c :
         {Case{100.0f, "100%"}, Case{87.5f, "87.5%"}, Case{0.0f, "0%"},
          Case{(512.0f - 1.0f) / 512.0f * 100.0f, "99.80469%"}, Case{100.0f / 3.0f, "33.333332%"}}) {
        EXPECT_EQ(DemolitionTest::IntegrityText(c.robustness), c.text);
    }
}
