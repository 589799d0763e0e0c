/*
 * Runs the game's small feedback components inside a real engine that is built anew for each test,
 * and checks what a player would hear or see. A test creates objects, assigns the components'
 * public fields by hand, calls one method and then reads the resulting state: played clips, noise
 * amplitude, positions, sprites or log text. Effects that take time are driven by running frames
 * of 1/60 second, so durations are checked by counting frames and not by waiting. Where a
 * component reads its fields on activation, its object is kept inactive until they are filled in.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/di/Container.h"
#include "engine/log/DebugLog.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/entities/ball/MassCountImageSetter.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/camera/CameraShaker.h"
#include "game/entities/camera/Follower.h"
#include "game/entities/camera/ShakeCamera.h"
#include "game/entities/camera/SwapCameras.h"
#include "game/entities/play/FogPositionController.h"
#include "game/entities/play/SoundController.h"

using namespace game;

namespace {

struct FeedbackTest : ::testing::Test {
    FeedbackTest() { engine::AddPlatformSystems(engine); }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }
    engine::Engine engine;
};

} // namespace

TEST_F(FeedbackTest, ContactSoundIsGradedByTheCollapse) {
    auto& audio = *engine.GetSystem<engine::Audio>();
    auto& object = engine.CreateObject("Sound");
    auto& sound = object.AddComponent<SoundController>();
    sound.audioClips = audio.GetImpactClips();
    sound.audioSource = &object.AddComponent<engine::AudioSource>();
    struct Case {
        int rate;
        int clip;
    };
    // The rates sit on both sides of each boundary: a new clip starts at 25, 50 and 75, while 100
    // still belongs to clip 3. 101 lies outside the grades and gives -1, which means that no sound
    // is played.
    for (const Case c : {Case{1, 0}, Case{24, 0}, Case{25, 1}, Case{49, 1}, Case{50, 2}, Case{74, 2},
                         Case{75, 3}, Case{100, 3}, Case{101, -1}}) {
        // Without this the list would still hold the previous rate's clip, and the checks for one
        // clip or none would fail.
        audio.ClearPlayed();
        sound.MakeSound(c.rate);
        EXPECT_EQ(SoundController::ClipIndex(c.rate), c.clip) << c.rate;
        if (c.clip < 0) {
            EXPECT_TRUE(audio.GetPlayed().empty()) << c.rate;
        } else {
            // An assertion that stops the test, because the next line reads element 0.
            ASSERT_EQ(audio.GetPlayed().size(), 1u) << c.rate;
            EXPECT_EQ(audio.GetPlayed()[0].clip, sound.audioClips[static_cast<std::size_t>(c.clip)]->name);
        }
    }
}

TEST_F(FeedbackTest, ShakeIsTheGatheredShareOfThePiecesCappedAndFadesOut) {
    struct Case {
        float maxForce;
        float gathered;
        int total;
        float force;
    };
    // The share of pieces is scaled by 50, capped at 100 and taken as a percentage of maxForce.
    // 100 of 500 gives 0.2 x 50 = 10, and 10% of 10 is 1. 5000 of 500 would give 500, is held at
    // 100 and yields the full 10.
    for (const Case c : {Case{10.0f, 100.0f, 500, 1.0f}, Case{10.0f, 5000.0f, 500, 10.0f},
                         Case{0.25f, 288.0f, 288, 0.125f}, Case{0.25f, 0.0f, 288, 0.0f}}) {
        EXPECT_FLOAT_EQ(CameraShaker::Force(c.maxForce, c.gathered, c.total), c.force) << c.gathered;
    }

    auto& cameraObject = engine.CreateObject("Cam");
    auto& virtualCamera = cameraObject.AddComponent<engine::VirtualCamera>();
    auto& shake = engine.CreateObject("Shake").AddComponent<ShakeCamera>();
    shake.virtualCamera = &virtualCamera;
    shake.Shake(2.0f, 0.5f);
    EXPECT_FLOAT_EQ(virtualCamera.noiseAmplitude, 2.0f);
    // 15 of the fade's 30 frames, so a linear fade from 2 stands at 1. The next 18 frames pass the
    // end, where the amplitude has to be exactly 0 and not merely small.
    Seconds(0.25f);
    EXPECT_NEAR(virtualCamera.noiseAmplitude, 1.0f, 1e-3f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(virtualCamera.noiseAmplitude, 0.0f);

    // The shaker reads the level's pieces and the tuning.
    Setting setting;
    auto& shakerObject = engine.CreateObject("Shaker");
    // Kept inactive until setting and shakeCamera are assigned, so that activation finds both. The
    // tuned values are checked right after activation, before a frame has run.
    shakerObject.SetActive(false);
    auto& shaker = shakerObject.AddComponent<CameraShaker>();
    shaker.setting = &setting;
    shaker.shakeCamera = &shake;
    shakerObject.SetActive(true);
    EXPECT_FLOAT_EQ(shaker.maxForce, 0.25f);
    EXPECT_FLOAT_EQ(shaker.shakeTime, 1.0f);
    auto& set = engine.CreateObject("Set").AddComponent<BreakableObjectController>();
    auto& block = engine.CreateObject("Block").AddComponent<BreakableObject>();
    // The total is written by hand, as this block has no real pieces. It makes 40 gathered pieces
    // a share of 40 / 100.
    block.totalPiece = 100.0f;
    set.currentBreakableObjects = {&block};
    shaker.SetBreakableObjectController(&set);
    shaker.ShakeCamera(40.0f);
    EXPECT_FLOAT_EQ(virtualCamera.noiseAmplitude, 0.05f) << "0.25 / 100 x (40 / 100 x 50)";
}

TEST_F(FeedbackTest, SwapShowsOneCamera) {
    auto& start = engine.CreateObject("Start");
    start.AddComponent<engine::VirtualCamera>();
    auto& finish = engine.CreateObject("Finish");
    finish.AddComponent<engine::VirtualCamera>();
    // Starts hidden, so that Swap has to change both objects: hide Start and show Finish.
    finish.SetActive(false);
    auto& swap = engine.CreateObject("Swap").AddComponent<SwapCameras>();
    swap.cameras = {{utils::EnumHolder::CameraType::StartCamera, &start},
                    {utils::EnumHolder::CameraType::FinishCamera, &finish}};
    swap.Swap(utils::EnumHolder::CameraType::FinishCamera);
    EXPECT_FALSE(start.IsActiveSelf());
    EXPECT_TRUE(finish.IsActiveSelf());
    auto& target = engine.CreateObject("Target");
    // Finish is the active camera by now, so it alone receives the follow target.
    swap.SetCamera(&target.GetTransform());
    EXPECT_EQ(finish.GetComponent<engine::VirtualCamera>()->follow, &target.GetTransform());
    EXPECT_NE(start.GetComponent<engine::VirtualCamera>()->follow, &target.GetTransform())
        << "inactive ones keep theirs";
    swap.CloseAllCameras();
    EXPECT_FALSE(finish.IsActiveSelf());
}

TEST_F(FeedbackTest, FogMovesBetweenItsMarkers) {
    auto& close = engine.CreateObject("Close");
    close.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    auto& far = engine.CreateObject("Far");
    far.GetTransform().SetPosition({0.0f, 0.0f, 40.0f});
    auto& fogObject = engine.CreateObject("Fog");
    auto& fog = fogObject.AddComponent<FogPositionController>();
    fog.closeReferenceTransform = &close.GetTransform();
    fog.farReferenceTransform = &far.GetTransform();
    // Places the fog at the near marker at once; no frame runs before the check.
    fog.ResetFogPosition();
    EXPECT_EQ(fogObject.GetTransform().GetPosition(), close.GetTransform().GetPosition());
    const engine::Tween away = fog.RemoveFog();
    EXPECT_FLOAT_EQ(away.GetDuration(), 2.0f);
    // 123 frames for a move of 120, so the tween has ended. The exact comparison relies on the
    // last step landing on the marker itself.
    Seconds(2.05f);
    EXPECT_EQ(fogObject.GetTransform().GetPosition(), far.GetTransform().GetPosition());
    fog.ZoomFog();
    // Halfway through the one-second move the fog still has to be short of the near marker at z =
    // 10. The 33 frames after it bring the total to 63, past the 60 needed.
    Seconds(0.5f);
    EXPECT_GT(fogObject.GetTransform().GetPosition().z, 10.0f) << "a 1-second move";
    Seconds(0.55f);
    EXPECT_EQ(fogObject.GetTransform().GetPosition(), close.GetTransform().GetPosition());
}

TEST_F(FeedbackTest, MassIconShowsTheBallInUse) {
    auto& setter = engine.CreateObject("Icons").AddComponent<MassCountImageSetter>();
    auto& image = engine.CreateObject("Icon").AddComponent<engine::Image>();
    auto& frame = engine.CreateObject("Frame").AddComponent<engine::Image>();
    setter.image = &image;
    setter.frameImage = &frame;
    setter.sprites = {engine::Sprite::Make(engine::SpriteShape::Circle),
                      engine::Sprite::Make(engine::SpriteShape::Star)};
    setter.frameSprites = {engine::Sprite::Make(engine::SpriteShape::Ring),
                           engine::Sprite::Make(engine::SpriteShape::Ring)};
    // One id picks from both lists, so image and frame change together: id 1 gives the star and
    // the second ring.
    setter.SetSprites(1);
    EXPECT_EQ(image.GetSprite(), setter.sprites[1]);
    EXPECT_EQ(frame.GetSprite(), setter.frameSprites[1]);
    setter.SetSprites(7);
    EXPECT_EQ(image.GetSprite(), setter.sprites[1]) << "an id past the list changes nothing";
}

TEST_F(FeedbackTest, FollowerKeepsItsOffsetAndOnlyTheFirstFrozenAxis) {
    auto& target = engine.CreateObject("Target");
    target.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    // Target and freeze flags are set while the object is inactive, because the offset is taken on
    // activation. No frame runs before the target moves below. An offset measured later would be
    // (-11, -7, -13) and would leave the follower where it started.
    auto make = [&](const char* name, bool x, bool y, bool z) -> engine::SceneObject& {
        auto& object = engine.CreateObject(name);
        object.SetActive(false);
        object.GetTransform().SetPosition({0.0f, 5.0f, 0.0f}); // offset (-1, 3, -3)
        auto& follower = object.AddComponent<Follower>();
        follower.target = &target.GetTransform();
        follower.freezeX = x;
        follower.freezeY = y;
        follower.freezeZ = z;
        object.SetActive(true);
        return object;
    };
    engine::SceneObject& free = make("Free", false, false, false);
    engine::SceneObject& xy = make("XY", true, true, false);
    engine::SceneObject& onlyY = make("Y", false, true, false);
    target.GetTransform().SetPosition({11.0f, 12.0f, 13.0f});
    Seconds(1.0f / 60.0f);
    // Target plus offset: 11 - 1, 12 + 3 and 13 - 3.
    EXPECT_EQ(free.GetTransform().GetPosition(), glm::vec3(10.0f, 15.0f, 10.0f));
    EXPECT_EQ(xy.GetTransform().GetPosition(), glm::vec3(-1.0f, 15.0f, 10.0f))
        << "x frozen (its offset still added), y follows: only the first frozen axis counts";
    // A frozen axis keeps the follower's own starting coordinate plus the offset: 5 + 3 = 8.
    EXPECT_EQ(onlyY.GetTransform().GetPosition(), glm::vec3(10.0f, 8.0f, 10.0f));
    // With following switched off the last position stays; otherwise the next frame would move it
    // to (-1, 3, -3).
    free.GetComponent<Follower>()->ChangeFollow(false);
    target.GetTransform().SetPosition(glm::vec3(0.0f));
    Seconds(1.0f / 60.0f);
    EXPECT_EQ(free.GetTransform().GetPosition(), glm::vec3(10.0f, 15.0f, 10.0f));
}

TEST_F(FeedbackTest, FollowerWithoutATargetSaysSoOnceAndStaysStill) {
    std::ostringstream out;
    engine::DebugLog log(out, true);
    engine::Container container(&engine, &engine.GetProjectContainer());
    // Bound before the template is instantiated, so that the follower's message ends up in the
    // string stream.
    container.Bind<engine::DebugLog>().FromInstance(log);
    engine::ObjectTemplate t{"Lonely", [](engine::SceneObject& root) {
                                 root.GetTransform().SetPosition({1.0f, 1.0f, 1.0f});
                                 root.AddComponent<Follower>();
                             }};
    engine::SceneObject& lonely = container.InstantiateTemplate(t);
    // 30 frames, so a message written once per frame would show up as repeated lines in the exact
    // comparison below.
    Seconds(0.5f);
    EXPECT_EQ(lonely.GetTransform().GetPosition(), glm::vec3(1.0f));
    EXPECT_EQ(out.str(), "Follower 'Lonely': You should set target\n");
}
