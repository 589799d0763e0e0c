/*
 * Checks what a ball's contact shows: bursts of chips and dust, and a short camera kick, all
 * graded by the number of pieces freed. The first fixture wires the feedback to two particle
 * systems and a shaking camera by hand, then calls Impact directly and reads particles and camera
 * turn frame by frame. The second plays a real level twice, with the kick on and off, and compares
 * how far a fixed world point moves on screen after the first contact. Particles and kick have
 * separate switches in the tuning, which the tests flip between calls.
 */
#include <algorithm>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "KeptSubscriptions.h"
#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"
#include "game/GameSceneFixture.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/camera/ShakeCamera.h"
#include "game/entities/play/DesignTool.h"
#include "game/entities/play/ImpactFeedback.h"
#include "game/signals/ContactSignal.h"

using namespace game;

namespace {

// The feedback keeps a pointer to the fixture's setting, so a test can change a switch there and
// the next Impact obeys it. The dust gets a grey, half-clear start colour, which can't be mistaken
// for the red used for the block.
struct ImpactFeedbackTest : ::testing::Test {
    ImpactFeedbackTest() {
        engine::AddPlatformSystems(engine);
        auto& object = engine.CreateObject("Impact");
        feedback = &object.AddComponent<ImpactFeedback>();
        feedback->setting = &setting;
        feedback->chips = &engine.CreateObject("Chips").AddComponent<engine::ParticleSystem>();
        feedback->dust = &engine.CreateObject("Dust").AddComponent<engine::ParticleSystem>();
        feedback->dust->startColor = {0.8f, 0.8f, 0.8f, 0.6f};
        virtualCamera = &engine.CreateObject("Cam").AddComponent<engine::VirtualCamera>();
        shake = &engine.CreateObject("Shake").AddComponent<ShakeCamera>();
        shake->virtualCamera = virtualCamera;
        feedback->shakeCamera = shake;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }
    // The largest turn the kick gives over its frames.
    float LargestTurn() {
        float largest = 0.0f;
        // 30 frames are half a second, longer than the 0.3-second kick. The kick is therefore over
        // on return, and callers rely on that when they check that the view is at rest.
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            largest = std::max(largest, glm::length(virtualCamera->shakeTurn));
        }
        return largest;
    }

    engine::Engine engine;
    Setting setting;
    ImpactFeedback* feedback = nullptr;
    ShakeCamera* shake = nullptr;
    engine::VirtualCamera* virtualCamera = nullptr;
};

} // namespace

TEST_F(ImpactFeedbackTest, StrengthAndCountsGrowWithThePiecesFreedUpToTheirCaps) {
    struct Case {
        int freed;
        float strength;
        int chips; // of 16
        int dust;  // of 10
    };
    // sqrt(freed / 40), at most 1; one particle of each kind for any freed piece.
    for (const Case c : {Case{0, 0.0f, 0, 0}, Case{-3, 0.0f, 0, 0}, Case{1, 0.158114f, 3, 2},
                         Case{10, 0.5f, 8, 5}, Case{40, 1.0f, 16, 10}, Case{4000, 1.0f, 16, 10}}) {
        // 10 freed pieces give sqrt(10 / 40) = 0.5, hence 8 of 16 chips and 5 of 10 puffs. One
        // piece gives 2.53 and 1.58, shown as 3 and 2. A negative count has to give 0 and never
        // reach the square root, which would yield NaN.
        const float strength = ImpactFeedback::Strength(setting, c.freed);
        EXPECT_NEAR(strength, c.strength, 1e-5f) << c.freed;
        EXPECT_EQ(ImpactFeedback::Count(strength, setting.impactChips), c.chips) << c.freed;
        EXPECT_EQ(ImpactFeedback::Count(strength, setting.impactDust), c.dust) << c.freed;
    }
    // 0.001 x 16 is 0.016, which is raised to one particle.
    EXPECT_EQ(ImpactFeedback::Count(0.001f, 16), 1) << "the least contact still shows";
    EXPECT_EQ(ImpactFeedback::Count(1.0f, 0), 0) << "a kind tuned to none shows none";
}

TEST_F(ImpactFeedbackTest, AContactBurstsChipsInTheBlocksColourAndDustAtThePoint) {
    const glm::vec3 point{1.0f, 2.0f, 3.0f};
    const glm::vec4 red{0.8f, 0.1f, 0.1f, 1.0f};
    // 10 freed pieces mean strength 0.5. No frame runs before the checks below, so positions and
    // sizes are those at birth.
    feedback->Impact(point, 10, red, 0.2f);
    ASSERT_EQ(feedback->chips->GetParticleCount(), 8);
    ASSERT_EQ(feedback->dust->GetParticleCount(), 5);
    for (const engine::Particle& chip : feedback->chips->GetParticles()) {
        EXPECT_EQ(chip.color, red);
        // The bound is the corner distance of a cube reaching 0.2 from the point along each axis,
        // about 0.346, plus a little for rounding.
        EXPECT_LE(glm::length(chip.position - point), 0.2f * std::sqrt(3.0f) + 1e-4f) << "within a piece";
        EXPECT_LT(chip.size, 0.2f) << "a splinter of a piece";
    }
    for (const engine::Particle& puff : feedback->dust->GetParticles()) {
        EXPECT_EQ(puff.color, feedback->dust->startColor) << "dust is dust whatever the block";
        EXPECT_GT(puff.size, 0.2f) << "a cloud wider than a piece";
    }
    feedback->Impact(point, 0, red, 0.2f);
    EXPECT_EQ(feedback->chips->GetParticleCount(), 8) << "a contact that frees nothing shows nothing";
    // One and a half seconds, enough for both kinds of particle to die. The kick from the first
    // contact is over by then too, so the kick seen further down can only come from the last
    // Impact.
    Frames(90);
    EXPECT_EQ(feedback->chips->GetParticleCount(), 0) << "short-lived";
    EXPECT_EQ(feedback->dust->GetParticleCount(), 0);

    setting.impactParticles = false;
    feedback->Impact(point, 40, red, 0.2f);
    EXPECT_EQ(feedback->chips->GetParticleCount(), 0);
    EXPECT_EQ(feedback->dust->GetParticleCount(), 0);
    EXPECT_TRUE(shake->IsKicking()) << "the kick has a switch of its own";
}

TEST_F(ImpactFeedbackTest, TheKickIsGradedByThePiecesFreedAndGoneAfterItsTime) {
    std::vector<float> largest;
    for (const int freed : {1, 10, 40, 400}) {
        // Each kick starts from rest, because LargestTurn outlasts the one before it. That keeps
        // the four measurements independent.
        feedback->Impact(glm::vec3(0.0f), freed, glm::vec4(1.0f), 0.2f);
        EXPECT_TRUE(shake->IsKicking());
        largest.push_back(LargestTurn());
        EXPECT_FALSE(shake->IsKicking()) << "gone after 0.3 s";
        EXPECT_EQ(virtualCamera->shakeTurn, glm::vec3(0.0f)) << "and the view is back at rest";
    }
    EXPECT_LT(largest[0], largest[1]);
    EXPECT_LT(largest[1], largest[2]);
    // 40 and 400 pieces both have strength 1. For their largest turns to agree this closely, the
    // kick's pattern must not vary from one kick to the next.
    EXPECT_NEAR(largest[2], largest[3], 1e-6f) << "capped at full strength";
    // sqrt(2) times the angle is the length of a turn with the full angle on two axes at once. The
    // lower bound makes sure that a full kick also comes near its set angle in the frames that are
    // drawn.
    EXPECT_LE(largest[2], setting.impactShakeAngle * std::sqrt(2.0f));
    EXPECT_GT(largest[2], setting.impactShakeAngle * 0.5f);

    // A small contact during a big kick leaves the big one be; a bigger one takes over.
    shake->Kick(0.6f, 0.3f);
    // Two frames let the kick fade a little from 0.6. The new kick is compared with this remaining
    // strength: 0.1 is below it and is dropped, 0.9 is above it and takes over at once.
    Frames(2);
    const float left = shake->GetKickStrength();
    shake->Kick(0.1f, 0.3f);
    EXPECT_FLOAT_EQ(shake->GetKickStrength(), left);
    shake->Kick(0.9f, 0.3f);
    EXPECT_FLOAT_EQ(shake->GetKickStrength(), 0.9f);
    // Lets the 0.9 kick run out; otherwise IsKicking would still be true below, whatever the
    // switch says.
    Frames(30);

    setting.impactShake = false;
    feedback->Impact(glm::vec3(0.0f), 40, glm::vec4(1.0f), 0.2f);
    EXPECT_FALSE(shake->IsKicking());
    EXPECT_GT(feedback->chips->GetParticleCount(), 0);
}

namespace projecttest {
namespace {

class ImpactInTheLevelTest : public GameSceneFixture {
protected:
    // Drops one ball on a level past the tutorials and follows, frame by frame from its first
    // contact, where the view shows the set's root (screen pixels of the 540 x 960 screen).
    void SetUp() override {
        StartGameProject();
        Preferences().SetPlayCount(2); // past the tutorials
    }
    std::vector<glm::vec2> ViewAfterTheFirstContact(bool kick) {
        Preferences().SetLevelIndex(4);
        LoadGame();
        // Set after the scene is loaded, because the setting is resolved from the scene's
        // container, and before the tap, so that it applies to the first contact.
        SceneContainer().Resolve<game::Setting>("setting").impactShake = kick;
        // The fixture outlives both runs of a test, so the flag from the first run has to be
        // cleared, or the wait in the second would end at once.
        contact = false;
        kept.Keep(SceneContainer().Resolve<engine::SignalBus>().Subscribe<game::ContactSignal>(
            std::function<void(const game::ContactSignal&)>(
                [this](const game::ContactSignal&) { contact = true; })));
        Frames(30);
        input->QueueTap(game::AutoPlayer::ChooseTapPoint(Scene()));
        // Stops in the frame that reports the contact and gives up after 240 frames, or four
        // seconds.
        for (int i = 0; i < 240 && !contact; ++i) {
            Frames(1);
        }
        // ASSERT_TRUE can't be used in a function that returns a value, so after a miss the
        // sampling still goes on and the test is marked as failed.
        EXPECT_TRUE(contact);
        const engine::Camera& camera = Scene().GetMainCamera();
        EXPECT_EQ(camera.screenSize, glm::vec2(540.0f, 960.0f));
        // The position is read once, so differences between the samples come from the camera alone
        // and not from movement of the set.
        const glm::vec3 set = Scene().GetDesignTool().GetBlockSetObject()->GetTransform().GetPosition();
        std::vector<glm::vec2> seen;
        // The view is recorded before the frame is run: sample 0 is the contact's own frame,
        // sample 6 is a tenth of a second later and sample 20 a third of a second.
        for (int i = 0; i < 30; ++i) {
            const glm::vec3 p = camera.WorldToScreenPoint(set);
            seen.emplace_back(p.x, p.y);
            Frames(1);
        }
        return seen;
    }
    // The largest move between two frames 2 or 3 frames (33 or 50 ms) apart, among the frames
    // from `first` to `last`.
    static float LargestMove(const std::vector<glm::vec2>& seen, std::size_t first, std::size_t last) {
        float largest = 0.0f;
        // Both frames of a pair have to lie within first and last, so last must be a valid index.
        // For 0 to 6 the last pairs are 4 with 6 and 3 with 6. Neighbouring frames are not
        // compared.
        for (std::size_t i = first; i <= last; ++i) {
            for (std::size_t gap : {2u, 3u}) {
                if (i + gap <= last) {
                    largest = std::max(largest, glm::distance(seen[i], seen[i + gap]));
                }
            }
        }
        return largest;
    }

    bool contact = false;
    testing_support::KeptSubscriptions kept;
};

TEST_F(ImpactInTheLevelTest, FramesAFewHundredthsOfASecondApartAfterAContactShowTheViewMoved) {
    const std::vector<glm::vec2> kicked = ViewAfterTheFirstContact(true);
    // The same level without the kick serves as the control: it shows how much of the movement is
    // there anyway.
    const std::vector<glm::vec2> still = ViewAfterTheFirstContact(false);
    // The first tenth of a second after the contact: a move a player sees.
    EXPECT_GE(LargestMove(kicked, 0, 6), 4.0f);
    EXPECT_LT(LargestMove(still, 0, 6), 1.0f) << "the slow shake alone moves the view too little to see";
    // Half a second on the kick is over: the view moves as it would without it.
    EXPECT_LT(LargestMove(kicked, 20, 29), 1.0f);
}

} // namespace
} // namespace projecttest
