/*
 * Plays real levels up to the drop and compares the ball's collider with the width of the block
 * set below it. DropWith loads a level, gives the player a mass and taps; SetWidth then measures
 * the set of that same loaded scene. The test drops a plain ball first, then a heavy one, and
 * checks that the heavy one grows up to its share of the set or up to the tuning's own cap,
 * whichever is reached first.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/GameSceneFixture.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/entities/ball/FallObject.h"
#include "game/entities/blocks/BreakableObjectSupport.h"
#include "game/entities/play/DesignTool.h"
#include "game/entities/play/FallAndBreakableObjectSetter.h"
#include "game/save/FallObjectInitialState.h"

namespace projecttest {
namespace {

class BallScaleInTheLevelTest : public GameSceneFixture {
protected:
    void SetUp() override {
        StartGameProject();
        Preferences().SetPlayCount(2); // past the tutorials
    }
    // The ball dropped on `level` by a player whose weight upgrade is `fakeMass`.
    game::FallObject& DropWith(int level, float fakeMass) {
        Preferences().SetLevelIndex(level);
        LoadGame();
        // The mass is written after LoadGame and before SetObjects, so the objects are set up with
        // it in place.
        Scene().GetFallObjectInitialState().fakeMass = fakeMass;
        Scene().GetFallAndBreakableObjectSetter().SetObjects();
        Frames(30);
        input->QueueTap(game::AutoPlayer::ChooseTapPoint(Scene()));
        Frames(2);
        std::vector<game::FallObject*> balls;
        for (const auto& root : engine.GetActiveScene()->GetRootObjects()) {
            for (game::FallObject* ball : root->GetComponentsInChildren<game::FallObject>(true)) {
                balls.push_back(ball);
            }
        }
        EXPECT_EQ(balls.size(), 1u);
        return *balls.front();
    }
    float SetWidth() {
        auto* support =
            Scene().GetDesignTool().GetBlockSetObject()->GetComponent<game::BreakableObjectSupport>();
        EXPECT_NE(support, nullptr);
        return support != nullptr ? support->GetBuiltWidth() : 0.0f;
    }
};

// The level's own set caps the ball: the heaviest ball meets the blocks no wider than its share.
TEST_F(BallScaleInTheLevelTest, TheHeaviestBallStaysWithinItsShareOfTheLevelsSet) {
    struct Case {
        int level;
        bool capped; // the set is so narrow that the share, not the tuning's cap, holds the ball
    };
    for (const Case c : {Case{4, true}, Case{12, false}, Case{32, false}}) {
        SCOPED_TRACE(c.level);
        // The radius is read within this statement because the next DropWith loads the game again,
        // after which this ball must not be used.
        const float plain =
            2.0f * DropWith(c.level, 1.0f).GetComponent<engine::SphereCollider>()->GetRadius();
        game::FallObject& heavy = DropWith(c.level, 500.0f);
        ASSERT_EQ(heavy.size, 100.0f) << "past every threshold";
        const game::Setting& setting = Scene().GetSetting();
        const float diameter = 2.0f * heavy.GetComponent<engine::SphereCollider>()->GetRadius();
        const float share = setting.ballScaleSetShare * SetWidth();
        EXPECT_GE(diameter, plain);
        EXPECT_LE(diameter, share + 1e-4f);
        if (c.capped) {
            // In the narrow set the share binds, so the diameter equals it instead of merely
            // staying below.
            EXPECT_NEAR(diameter, share, 1e-4f);
        } else {
            EXPECT_GT(diameter, plain) << "an upgrade shows";
            EXPECT_LT(diameter, share) << "the tuning's own cap holds first";
        }
    }
}

} // namespace
} // namespace projecttest
