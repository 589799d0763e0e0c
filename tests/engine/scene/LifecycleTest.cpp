/*
 * Pins down the order in which a component receives its hooks, when destruction takes effect, and
 * how routines, time and system look-ups behave. Recorder components write each hook into the
 * fixture's log; a test does something, runs frames and compares what was logged since the last
 * look. Two kinds of timing are kept apart throughout: hooks that fire inside the call that causes
 * them, such as Awake and OnEnable, and those that wait for a frame, such as Start and Update.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Recorder.h"

using testing_support::Recorder;
using Log = std::vector<std::string>;

namespace {

struct EngineFixture : ::testing::Test {
    Log log; // outlives the engine, whose teardown still logs
    engine::Engine engine;

    void Frame() { engine.RunFrame(1.0f / 60.0f); }
    // Hands over the log and leaves an empty one, so each comparison covers only what happened
    // since the previous call. A bare call throws away setup noise.
    Log Take() { return std::exchange(log, {}); }
};

} // namespace

TEST_F(EngineFixture, HooksRunInOrderForOneComponent) {
    auto& object = engine.CreateObject("a");
    auto& r = object.AddComponent<Recorder>(log, "A");
    EXPECT_EQ(Take(), (Log{"A.Awake", "A.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"A.Start", "A.Update", "A.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"A.Update", "A.LateUpdate"}));
    // OnDisable fires inside this call, not in the frame after it. That frame adds nothing, so the
    // log holds this one entry.
    r.SetEnabled(false);
    Frame();
    EXPECT_EQ(Take(), (Log{"A.OnDisable"}));
    r.SetEnabled(true);
    engine::Destroy(object);
    EXPECT_EQ(Take(), (Log{"A.OnEnable"})) << "destroy waits for the end of the frame";
    Frame();
    // A requested destroy does not shorten the frame: the object still gets its updates, and only
    // then OnDisable followed by OnDestroy.
    EXPECT_EQ(Take(), (Log{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(EngineFixture, ComponentsOfOneObjectRunInTheOrderTheyWereAdded) {
    engine::ObjectTemplate t{"pair", [this](engine::SceneObject& root) {
                                 root.AddComponent<Recorder>(log, "A");
                                 root.AddComponent<Recorder>(log, "B");
                             }};
    engine.Instantiate(t);
    // Waking goes component by component, A's Awake and OnEnable before B's Awake. The frame hooks
    // go phase by phase instead, so both Starts come before either Update.
    EXPECT_EQ(Take(), (Log{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(EngineFixture, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
    auto& object = engine.CreateObject("a");
    auto& a = object.AddComponent<Recorder>(log, "A");
    Frame();
    Take();
    a.onUpdate = [this](Recorder& self) {
        self.onUpdate = nullptr;
        self.GetSceneObject().AddComponent<Recorder>(log, "B");
    };
    Frame();
    // B wakes inside A's Update but has not started, so it gets neither Update nor LateUpdate in
    // this frame. Its Start opens the next one, ahead of A's Update.
    EXPECT_EQ(Take(), (Log{"A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(EngineFixture, InactiveObjectWakesWhenFirstActivated) {
    auto& parent = engine.CreateObject("parent");
    parent.SetActive(false);
    // The child is active itself but hangs below an inactive parent, and the state of the whole
    // chain decides whether its components wake.
    auto& child = engine.CreateObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>(log, "C");
    EXPECT_FALSE(child.IsActiveInHierarchy());
    Frame();
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Log{"C.Awake", "C.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"C.Start", "C.Update", "C.LateUpdate"}));
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Log{"C.OnDisable"}));
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Log{"C.OnEnable"})) << "Awake runs once";
}

TEST_F(EngineFixture, DestroyingATreeRunsOnDestroyForEveryComponent) {
    auto& root = engine.CreateObject("root");
    root.AddComponent<Recorder>(log, "R");
    auto& child = engine.CreateObject("child", &root.GetTransform());
    child.AddComponent<Recorder>(log, "C1");
    child.AddComponent<Recorder>(log, "C2");
    auto& grandChild = engine.CreateObject("grandChild", &child.GetTransform());
    grandChild.AddComponent<Recorder>(log, "G");
    Frame();
    Take();
    engine::Destroy(root);
    engine::Destroy(child); // asked for twice through the tree: destroyed once
    EXPECT_TRUE(root.IsDestroyRequested());
    Frame();
    // Destruction goes from parent to child. Within one object the components are first disabled
    // together and then destroyed together, which is why C2.OnDisable comes before C1.OnDestroy.
    Log expected{"R.Update",     "C1.Update",     "C2.Update",     "G.Update",
                 "R.LateUpdate", "C1.LateUpdate", "C2.LateUpdate", "G.LateUpdate",
                 "R.OnDisable",  "R.OnDestroy",   "C1.OnDisable",  "C2.OnDisable",
                 "C1.OnDestroy", "C2.OnDestroy",  "G.OnDisable",   "G.OnDestroy"};
    EXPECT_EQ(Take(), expected);
    Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(EngineFixture, DestroyImmediateTakesEffectAtOnce) {
    auto& root = engine.CreateObject("root");
    auto& child = engine.CreateObject("child", &root.GetTransform());
    child.AddComponent<Recorder>(log, "C");
    Take();
    // No frame is run in this test, so both hooks and the unlinking from the parent must be done
    // by the time the call returns.
    engine::DestroyImmediate(child);
    EXPECT_EQ(Take(), (Log{"C.OnDisable", "C.OnDestroy"}));
    EXPECT_EQ(root.GetTransform().GetChildCount(), 0u);
}

TEST_F(EngineFixture, DestroyOfAComponentRemovesOnlyIt) {
    auto& object = engine.CreateObject("a");
    object.AddComponent<Recorder>(log, "A");
    auto& b = object.AddComponent<Recorder>(log, "B");
    Frame();
    Take();
    engine::Destroy(b);
    Frame();
    EXPECT_EQ(Take(),
              (Log{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"}));
    EXPECT_EQ(object.GetComponents<Recorder>().size(), 1u);
}

TEST_F(EngineFixture, DestroyInsideOnDestroyIsHandledInTheSameFrame) {
    auto& first = engine.CreateObject("first");
    auto& second = engine.CreateObject("second");
    struct Chain : engine::Component {
        engine::SceneObject* next = nullptr;
        // Runs while the engine is already carrying out requested destroys. The new request joins
        // work in progress and must still be served before the frame ends.
        void OnDestroy() override {
            if (next != nullptr) {
                engine::Destroy(*next);
            }
        }
    };
    first.AddComponent<Chain>().next = &second;
    second.AddComponent<Recorder>(log, "S");
    engine::Destroy(first);
    Frame();
    const Log l = Take();
    EXPECT_EQ(l.back(), "S.OnDestroy");
    EXPECT_TRUE(engine.GetPersistentScene().GetRootObjects().empty() ||
                engine.GetPersistentScene().Find("second") == nullptr);
}

TEST_F(EngineFixture, RoutinesWaitInFrameTimeAndEndWithTheirComponent) {
    auto& object = engine.CreateObject("a");
    auto& r = object.AddComponent<Recorder>(log, "A");
    int fired = 0;
    r.Invoke(0.5f, [&fired] { ++fired; });
    // Half a second is 30 frames of a sixtieth, so after 29 the routine must still be waiting, and
    // the next frame fires it.
    for (int i = 0; i < 29; ++i) {
        Frame();
    }
    EXPECT_EQ(fired, 0);
    Frame();
    EXPECT_EQ(fired, 1);

    r.Invoke(0.1f, [&fired] { ++fired; });
    // The new routine needs about six frames, but its component goes at the end of the first. The
    // 20 frames give it ample time to fire if it had outlived its owner.
    engine::Destroy(object);
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_EQ(fired, 1) << "the routine ended with its component";
}

TEST_F(EngineFixture, HeadlessFramesUseTheFixedStep) {
    // Half a second is asked for and a sixtieth is what passes, so 60 such frames add up to one
    // second rather than thirty. Tests can therefore count frames to measure time.
    engine.RunFrame(0.5f);
    EXPECT_FLOAT_EQ(engine.GetTime().deltaTime, 1.0f / 60.0f);
    for (int i = 0; i < 59; ++i) {
        engine.RunFrame(0.5f);
    }
    EXPECT_NEAR(engine.GetTime().time, 1.0, 1e-6);
    EXPECT_EQ(engine.GetTime().frameCount, 60);
}

TEST_F(EngineFixture, OneFixedStepPerHeadlessFrame) {
    struct Counter : engine::Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto& c = engine.CreateObject("a").AddComponent<Counter>();
    for (int i = 0; i < 600; ++i) {
        Frame();
    }
    // The first frame starts the component; fixed steps reach only started components.
    EXPECT_EQ(c.fixed, 599);
}

TEST(EngineSystems, LookupsFollowSystemsAddedLater) {
    struct First : engine::EngineSystem {};
    struct Second : engine::EngineSystem {};
    engine::Engine engine;
    // This miss is asked for on purpose before the system exists. If the engine kept remembering
    // it, the look-up after adding Second would still give null.
    EXPECT_EQ(engine.GetSystem<Second>(), nullptr);
    auto& first = engine.AddSystem(std::make_unique<First>());
    EXPECT_EQ(engine.GetSystem<First>(), &first);
    EXPECT_EQ(engine.GetSystem<Second>(), nullptr) << "a remembered miss is still a miss";
    auto& second = engine.AddSystem(std::make_unique<Second>());
    EXPECT_EQ(engine.GetSystem<Second>(), &second) << "adding a system forgets remembered misses";
    // Both systems match the base type, so the order of adding decides between them.
    EXPECT_EQ(engine.GetSystem<engine::EngineSystem>(), &first) << "the first system of the type wins";
}
