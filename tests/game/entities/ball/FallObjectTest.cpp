/*
 * Drops balls on small test blocks and checks how mass sets the ball's size and reach, how a
 * release starts the fall, and what a contact does. Where mass matters, SetMass(mass, speed) comes
 * before TriggerFalling, which hands the ball to physics. While it falls, the activator's sphere
 * gathers pieces; the first block contact frees them, reports a rate into contactRates, shakes the
 * camera and plays debris. The contact tests step frame by frame until contactRates fills, then
 * compare the layers of the pieces with the block's damage count.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Haptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/entities/PlayFixture.h"
#include "game/entities/ball/FallObject.h"
#include "game/entities/blocks/BreakableObjectPiecesActivator.h"
#include "utils/LayerNames.h"

using namespace game;

namespace {

// Adds ball and piece helpers to the play fixture; tests call InjectAll before Ball, once their
// block set is in place.
class FallObjectTest : public playtest::PlayFixture {
protected:
    // A ball made from the test template at (x, height, z), injected like a dropped one.
    FallObject& Ball(float x, float z) {
        engine::SceneObject& object = container.InstantiateTemplate(ballTemplate);
        object.GetTransform().SetPosition({x, object.GetTransform().GetPosition().y, z});
        return *object.GetComponent<FallObject>();
    }

    // The bodies behind a block's pieces, found through their renderers since renderer and body
    // sit on the same object.
    static std::vector<engine::Rigidbody*> Pieces(const BreakableObject& block) {
        std::vector<engine::Rigidbody*> pieces;
        for (engine::MeshRenderer* r : block.GetPieceMeshRenderers()) {
            pieces.push_back(r->GetSceneObject().GetComponent<engine::Rigidbody>());
        }
        return pieces;
    }

    // A piece's layer tells its state: a freed one has moved to the active layer, so counting that
    // layer counts the freed pieces.
    static int OnLayer(const std::vector<engine::Rigidbody*>& pieces, int layer) {
        return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [layer](engine::Rigidbody* p) {
            return p->GetSceneObject().GetLayer() == layer;
        }));
    }
};

} // namespace

TEST_F(FallObjectTest, ActivatorRadiusFollowsTheMass) {
    InjectAll();
    FallObject& ball = Ball(0.0f, 0.0f);
    auto* sphere = ball.GetBreakableObjectPiecesActivator()->sphereCollider;
    struct Case {
        float mass;
        float radius;
    };
    // radius = 0.15 + 0.43 x mass; 0 counts as 1; 100 (fever, past the thresholds) as 7.
    for (const Case c : {Case{1.0f, 0.58f}, Case{0.0f, 0.58f}, Case{2.0f, 1.01f}, Case{99.0f, 42.72f},
                         Case{100.0f, 3.16f}}) {
        // Mass 2 gives 0.15 + 0.43 x 2 = 1.01. The 100 case must stay last, because the negative
        // mass after the loop is checked against the radius it leaves behind, 0.15 + 0.43 x 7 =
        // 3.16.
        ball.SetMass(c.mass, 0.0f);
        EXPECT_NEAR(sphere->GetRadius(), c.radius, 1e-4f) << "mass " << c.mass;
        EXPECT_FLOAT_EQ(ball.size, c.mass);
    }
    ball.SetMass(-1.0f, 0.0f);
    EXPECT_NEAR(sphere->GetRadius(), 3.16f, 1e-4f) << "a negative mass leaves the sphere as it was";
}

TEST_F(FallObjectTest, AHeavierBallLooksAndMeetsTheBlocksBigger) {
    InjectAll();
    // The setting is switched before each ball is made, and with scaling off the same masses must
    // leave model and collider at their first size.
    for (const bool scaled : {true, false}) {
        setting.scaleBallWithMass = scaled;
        FallObject& ball = Ball(0.0f, 0.0f);
        // Sizes are taken before the first SetMass, as the base for every case: the 2.2 of mass
        // 100 is followed by 1.12 for mass 2, so scaling must start from the original size and not
        // from the last one.
        const glm::vec3 modelScale = ball.GetModel()->GetTransform().GetLocalScale();
        auto* own = ball.GetComponent<engine::SphereCollider>();
        const float radius = own->GetRadius();
        struct Case {
            float mass;
            float scale;
        };
        // 1 + 0.12 per unit of mass over 1, from 1 up to 2.2.
        for (const Case c :
             {Case{1.0f, 1.0f}, Case{0.0f, 1.0f}, Case{6.0f, 1.6f}, Case{100.0f, 2.2f}, Case{2.0f, 1.12f}}) {
            SCOPED_TRACE(c.mass);
            ball.SetMass(c.mass, 0.0f);
            const float expected = scaled ? c.scale : 1.0f;
            EXPECT_NEAR(ball.GetModel()->GetTransform().GetLocalScale().x, modelScale.x * expected, 1e-4f);
            EXPECT_NEAR(own->GetRadius(), radius * expected, 1e-4f);
        }
        engine::DestroyImmediate(ball.GetSceneObject());
    }
}

// The cap against the set: a ball of radius 0.25 (0.5 across) over sets of several widths.
TEST(FallObjectScaleTest, GrowsWithMassWithinTheCapAndTheSetsShare) {
    Setting setting; // 0.12 a unit of mass, at most 2.2, at most 0.3 of the set's width
    constexpr float RADIUS = 0.25f;
    struct Case {
        float mass;
        float setWidth;
        float scale;
    };
    for (const Case c : {
             Case{1.0f, 0.0f, 1.0f},                            // no set yet: only the tuning's cap
             Case{6.0f, 0.0f, 1.6f},                            // 1 + 0.12 x 5
             Case{100.0f, 0.0f, 2.2f},                          // ballScaleMax
             Case{6.0f, 10.0f, 1.6f},                           // a wide set leaves room for 6
             Case{100.0f, 10.0f, 2.2f}, Case{6.0f, 3.0f, 1.6f}, // 0.3 x 3 = 0.9 across: room for 1.8
             Case{11.0f, 3.0f, 1.8f},                           // 2.2 wanted, 1.8 fits
             Case{100.0f, 3.0f, 1.8f},
             Case{100.0f, 1.0f, 1.0f}, // a set too small even for the plain ball: never below 1
             Case{0.0f, 3.0f, 1.0f},   // below mass 1 the ball keeps its size
         }) {
        // The set's room as a scale is share x width / diameter: 0.3 x 3 / 0.5 = 1.8, and for
        // width 1 it is 0.6, which is raised to 1.
        EXPECT_NEAR(FallObject::ScaleFor(setting, c.mass, RADIUS, c.setWidth), c.scale, 1e-5f)
            << "mass " << c.mass << ", set " << c.setWidth;
    }
    // Sweeps mass in halves past 11, where 1 + 0.12 x 10 meets the 2.2 cap, so the climb, the bend
    // and the flat part are covered for no set, narrow sets and wide ones.
    for (const float setWidth : {0.0f, 1.0f, 2.0f, 3.0f, 5.0f, 8.0f, 40.0f}) {
        float last = 0.0f;
        for (float mass = 0.0f; mass <= 200.0f; mass += 0.5f) {
            const float scale = FallObject::ScaleFor(setting, mass, RADIUS, setWidth);
            EXPECT_GE(scale, last) << "mass " << mass << ", set " << setWidth;
            EXPECT_LE(scale, setting.ballScaleMax);
            // The share can be kept only if the plain ball fits it. Half a unit across needs a set
            // of at least 0.5 / 0.3 = 1.67, so width 1 is left out, and 0 means no set.
            if (setWidth > 0.0f && 2.0f * RADIUS <= setting.ballScaleSetShare * setWidth) {
                EXPECT_LE(2.0f * RADIUS * scale, setting.ballScaleSetShare * setWidth + 1e-5f)
                    << "mass " << mass << ", set " << setWidth;
            }
            last = scale;
        }
    }
    setting.scaleBallWithMass = false;
    for (const Case c : {Case{6.0f, 0.0f, 1.0f}, Case{100.0f, 10.0f, 1.0f}, Case{11.0f, 3.0f, 1.0f}}) {
        EXPECT_FLOAT_EQ(FallObject::ScaleFor(setting, c.mass, RADIUS, c.setWidth), c.scale) << c.mass;
    }
}

TEST_F(FallObjectTest, ReleaseHangsUntilTriggeredThenPushesDownAtMostMaxSpeed) {
    InjectAll();
    setting.maxSpeed = 20.0f;
    FallObject& slow = Ball(-3.0f, 0.0f);
    FallObject& fast = Ball(3.0f, 0.0f);
    Frames(1);
    const float startY = slow.GetTransform().GetPosition().y;
    Frames(10);
    EXPECT_FLOAT_EQ(slow.GetTransform().GetPosition().y, startY) << "kinematic until released";
    EXPECT_FALSE(slow.GetFalling());

    // Same mass, different speeds: 0 gives no push at all, 50 is above the limit of 20 and must be
    // cut to it.
    slow.SetMass(1.0f, 0.0f);
    fast.SetMass(1.0f, 50.0f);
    slow.TriggerFalling(false);
    fast.TriggerFalling(false);
    EXPECT_TRUE(slow.GetFalling());
    EXPECT_FALSE(slow.GetRigidbody()->IsKinematic());
    // No frame runs between the trigger and these reads, so gravity has added nothing yet and the
    // velocity is the push alone.
    EXPECT_NEAR(slow.GetRigidbody()->GetVelocity().y, 0.0f, 1e-4f) << "speed 0: no push";
    EXPECT_NEAR(fast.GetRigidbody()->GetVelocity().y, -20.0f, 1e-4f) << "clamped to maxSpeed";
    EXPECT_FALSE(fast.GetSceneObject().GetTransform().Find("Fever")->GetSceneObject().IsActiveSelf());
    FallObject& fever = Ball(0.0f, 3.0f);
    fever.TriggerFalling(true);
    EXPECT_TRUE(fever.feverModeParticle->GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(fever.feverModeParticle->IsPlaying());
}

TEST_F(FallObjectTest, ContactFreesTheGatheredPiecesOfTheBlockAndReportsTheRateBeforeIt) {
    BreakableObjectController& set = BlockSet({playtest::GridBlock("Block", 6, 4)});
    InjectAll();
    BreakableObject& block = *set.currentBreakableObjects[0];
    const auto pieces = Pieces(block);
    FallObject& ball = Ball(0.0f, 0.0f);
    ball.SetMass(2.0f, 0.0f);
    Frames(1);
    ball.TriggerFalling(false);
    auto* activator = ball.GetBreakableObjectPiecesActivator();
    // The frame bound ends the wait if the ball never touches the block; the assertion below then
    // fails instead of the test hanging.
    while (contactRates.empty() && engine.GetTime().frameCount < 300) {
        Frames(1);
    }
    ASSERT_EQ(contactRates.size(), 1u);
    EXPECT_EQ(contactRates[0], 1) << "an untouched block reports 1";
    const auto& haptics = engine.GetSystem<engine::Haptics>()->GetPlayed();
    ASSERT_FALSE(haptics.empty());
    EXPECT_EQ(haptics.back().preset, engine::HapticPreset::SoftImpact);

    const int freed = OnLayer(pieces, utils::LayerNames::ACTİVE_PİECES_INT);
    EXPECT_GT(freed, 0);
    // The shake has faded for the rest of the contact's frame (1/60 of its second).
    const float force =
        CameraShaker::Force(setting.maxForce, static_cast<float>(freed), static_cast<int>(pieces.size()));
    EXPECT_NEAR(virtualCamera->noiseAmplitude, force * (1.0f - 1.0f / 60.0f), force * 0.01f)
        << "the first contact shakes by the share of the pieces gathered";
    EXPECT_LT(freed, static_cast<int>(pieces.size())) << "a mass-2 sphere does not reach the whole block";
    EXPECT_FLOAT_EQ(block.activePiece, static_cast<float>(freed)) << "one damage step per freed piece";
    EXPECT_TRUE(activator->GetRigidbodies().empty()) << "the freed pieces leave the list";
    EXPECT_FALSE(activator->GetSceneObject().IsActiveSelf()) << "no more gathering after a contact";
    EXPECT_FALSE(block.GetComponent<engine::MeshRenderer>()->IsEnabled());
    for (engine::Rigidbody* piece : pieces) {
        if (piece->GetSceneObject().GetLayer() == utils::LayerNames::ACTİVE_PİECES_INT) {
            EXPECT_EQ(piece->GetConstraints(), engine::RigidbodyConstraints::None);
            EXPECT_FLOAT_EQ(piece->GetDrag(), 0.0f);
        }
    }
    EXPECT_TRUE(ball.rockParticle[0]->IsPlaying());
    EXPECT_EQ(ball.rockParticle[0]->GetTransform().GetParent(), nullptr) << "debris stays where it broke";

    // Waits just past the 2 s after which drag rises from 0 to 10; the ball is free to touch the
    // block further in that time, and no second rate may come.
    Seconds(2.1f);
    EXPECT_EQ(contactRates.size(), 1u) << "one contact, one signal, while the ball stays in the block";
    for (engine::Rigidbody* piece : pieces) {
        if (piece->GetSceneObject().GetLayer() == utils::LayerNames::ACTİVE_PİECES_INT) {
            EXPECT_FLOAT_EQ(piece->GetDrag(), 10.0f) << "freed pieces settle 2 s after the contact";
        }
    }
}

// Damage goes by what was gathered up to the first contact, since the activator switches off
// there: the top block breaks whole, while the bottom one, reached later, loses only the part the
// sphere had already taken in.
TEST_F(FallObjectTest, LaterBlockGetsOnlyWhatWasGatheredBeforeTheFirstContact) {
    // Two blocks one above the other; a heavy ball's sphere reaches both before it touches the top.
    BreakableObjectController& set =
        BlockSet({playtest::GridBlock("Top", 4, 2, {0.0f, 1.5f, 0.0f}), playtest::GridBlock("Bottom", 4, 2)});
    InjectAll();
    BreakableObject& top = *set.currentBreakableObjects[0];
    BreakableObject& bottom = *set.currentBreakableObjects[1];
    FallObject& ball = Ball(0.0f, 0.0f);
    ball.SetMass(7.0f, 0.0f);
    Frames(1);
    ball.TriggerFalling(false);
    std::size_t gatheredBottom = 0;
    float shakeAtFirstContact = -1.0f;
    while (contactRates.size() < 2 && engine.GetTime().frameCount < 400) {
        // Taken once, on the first pass after the contact; -1 marks it as not yet taken. Were both
        // contacts to fall in one frame, it would stay -1 and fail the check below.
        if (contactRates.size() == 1 && shakeAtFirstContact < 0.0f) {
            shakeAtFirstContact = virtualCamera->noiseAmplitude;
        }
        if (contactRates.empty()) {
            // Counted afresh before each frame until the first contact, so the last value kept is
            // the list as it stood going into the contact frame.
            gatheredBottom = 0;
            for (engine::Rigidbody* body : ball.GetBreakableObjectPiecesActivator()->GetRigidbodies()) {
                gatheredBottom += body->GetTransform().GetParent() == &bottom.GetTransform() ? 1 : 0;
            }
        }
        Frames(1);
    }
    ASSERT_EQ(contactRates.size(), 2u);
    EXPECT_GT(shakeAtFirstContact, 0.0f);
    // The first shake keeps fading, so a lower amplitude now shows that the second contact did not
    // start it again.
    EXPECT_LT(virtualCamera->noiseAmplitude, shakeAtFirstContact) << "no new shake at the second block";
    EXPECT_EQ(contactRates[0], 1);
    EXPECT_EQ(contactRates[1], 1) << "the bottom block was untouched before the ball reached it";
    EXPECT_FLOAT_EQ(top.activePiece, top.totalPiece);
    EXPECT_GT(gatheredBottom, 0u);
    EXPECT_FLOAT_EQ(bottom.activePiece, static_cast<float>(gatheredBottom))
        << "the bottom block frees exactly what the sphere had gathered before it went off";
    engine::ParticleSystem& debris = *ball.rockParticle[0];
    EXPECT_TRUE(debris.IsPlaying()) << "the same debris plays again at the second block";
    EXPECT_LT(glm::distance(debris.GetTransform().GetPosition(), ball.GetTransform().GetPosition()), 0.5f)
        << "where the ball is now";
    EXPECT_LT(debris.GetTransform().GetPosition().y, 1.5f) << "below the top block";
}

TEST_F(FallObjectTest, ContactWithSomethingThatIsNoBlockIsIgnored) {
    InjectAll();
    auto& floor = engine.CreateObject("Floor");
    floor.AddComponent<engine::SphereCollider>().SetRadius(1.0f);
    FallObject& ball = Ball(0.0f, 0.0f);
    ball.SetMass(1.0f, 0.0f);
    Frames(1);
    ball.TriggerFalling(false);
    Seconds(2.0f);
    EXPECT_TRUE(contactRates.empty());
    // A block contact switches the activator off, so its still being active shows that this one
    // was passed over.
    EXPECT_TRUE(ball.GetBreakableObjectPiecesActivator()->GetSceneObject().IsActiveSelf());
}

TEST_F(FallObjectTest, ContactThatFreesNothingHidesTheBlockWithoutDebris) {
    BreakableObjectController& set = BlockSet({playtest::GridBlock("Block", 4, 2)});
    InjectAll();
    BreakableObject& block = *set.currentBreakableObjects[0];
    FallObject& ball = Ball(0.0f, 0.0f);
    // SetMass has to come first: it sets the sphere's radius from the mass, 0.58 here, and would
    // undo the 0.01 forced on it next.
    ball.SetMass(1.0f, 0.0f);
    // A sphere inside the ball reaches no piece before the ball reaches the block.
    ball.GetBreakableObjectPiecesActivator()->sphereCollider->SetRadius(0.01f);
    Frames(1);
    ball.TriggerFalling(false);
    while (contactRates.empty() && engine.GetTime().frameCount < 300) {
        Frames(1);
    }
    ASSERT_EQ(contactRates.size(), 1u);
    EXPECT_FLOAT_EQ(block.activePiece, 0.0f);
    EXPECT_FALSE(block.GetComponent<engine::MeshRenderer>()->IsEnabled());
    // With nothing freed the debris neither plays nor is detached, unlike in a contact that frees
    // pieces, where its parent becomes null.
    EXPECT_FALSE(ball.rockParticle[0]->IsPlaying());
    EXPECT_NE(ball.rockParticle[0]->GetTransform().GetParent(), nullptr) << "still on the ball";
}
