/*
 * Checks what a scene mediator leaves behind in the engine once it is disposed or its scene is
 * replaced. Each test loads scene "T" through the fixture, then looks at the finger events, tweens
 * or delayed calls tied to the TestMediator resolved from that scene's container. Finger calls are
 * observed through the fixture's shared log, which is cleared after loading so that start-up
 * entries do not count.
 */
#include "core/CoreFixture.h"

#include "engine/Timers.h"

namespace coretest {
namespace {

using BaseSceneMediatorTest = CoreFixture;

TEST_F(BaseSceneMediatorTest, FingerEventsReachTheOverridesUntilDispose) {
    LoadScene();
    log.clear();
    // The events fall on the next three frames, one each, so Frames(4) runs past the last; the log
    // order then follows the gesture.
    input->QueueFingerDown(1, {100, 100}, engine.GetTime().frameCount + 1);
    input->QueueFingerMove(1, {110, 120}, engine.GetTime().frameCount + 2);
    input->QueueFingerUp(1, {110, 120}, engine.GetTime().frameCount + 3);
    Frames(4);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "finger.down");
    EXPECT_EQ(log.back(), "finger.up");
    EXPECT_NE(std::find(log.begin(), log.end(), "finger.update"), log.end());

    auto& mediator = sceneRoot->GetContainer().Resolve<TestMediator>();
    mediator.Dispose();
    log.clear();
    input->QueueTap({200, 200});
    Frames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(input->fingerDown.Count(), 0u);
    EXPECT_EQ(input->fingerUp.Count(), 0u);
}

TEST_F(BaseSceneMediatorTest, UnloadingTheSceneRemovesTheFingerSubscriptions) {
    LoadScene();
    EXPECT_EQ(input->fingerDown.Count(), 1u);
    engine.LoadScene("T");
    Frames(1);
    EXPECT_EQ(input->fingerDown.Count(), 1u); // the new scene's mediator only
    EXPECT_EQ(input->fingerUpdate.Count(), 1u);
    EXPECT_EQ(input->fingerUp.Count(), 1u);
}

TEST_F(BaseSceneMediatorTest, DisposeKillsOnlyTheMediatorsTweens) {
    LoadScene();
    auto& mediator = sceneRoot->GetContainer().Resolve<TestMediator>();
    int other = 0;
    bool completed = false;
    // The cast hands over the address of the BaseSceneMediator part, which C++ allows to differ
    // from that of the whole object; the IsTweening check below has to use the same one.
    engine.GetTweens()
        .VirtualFloat(0, 1, 1, {})
        .SetTarget(static_cast<core::BaseSceneMediator*>(&mediator))
        .OnComplete([&] { completed = true; });
    engine.GetTweens().VirtualFloat(0, 1, 1, {}).SetTarget(&other);
    mediator.Dispose();
    EXPECT_FALSE(engine.GetTweens().IsTweening(static_cast<core::BaseSceneMediator*>(&mediator)));
    EXPECT_TRUE(engine.GetTweens().IsTweening(&other));
    // Ninety frames of 1/60 s make 1.5 s, beyond the tween's one second, so a tween that survived
    // would have completed by now.
    Frames(90);
    EXPECT_FALSE(completed);
}

TEST_F(BaseSceneMediatorTest, DisposeCancelsOnlyTheMediatorsDelayedCalls) {
    LoadScene();
    auto& mediator = sceneRoot->GetContainer().Resolve<TestMediator>();
    int other = 0;
    int mine = 0;
    int theirs = 0;
    engine.GetTimers().After(1.0f, static_cast<core::BaseSceneMediator*>(&mediator), [&] { ++mine; });
    engine.GetTimers().After(1.0f, &other, [&] { ++theirs; });
    mediator.Dispose();
    EXPECT_EQ(engine.GetTimers().CountByOwner(static_cast<core::BaseSceneMediator*>(&mediator)), 0);
    Frames(90);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 1);
}

TEST_F(BaseSceneMediatorTest, AReloadCancelsTheMediatorsDelayedCalls) {
    LoadScene();
    auto& mediator = sceneRoot->GetContainer().Resolve<TestMediator>();
    int fired = 0;
    engine.GetTimers().After(0.5f, static_cast<core::BaseSceneMediator*>(&mediator), [&] { ++fired; });
    engine.LoadScene("T");
    Frames(90);
    EXPECT_EQ(fired, 0);
}

} // namespace
} // namespace coretest
