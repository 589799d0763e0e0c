/*
 * Checks that the engine calls a frame hook only on components whose type overrides it, and that
 * its listener lists stay right while components come and go. Small component types append to a
 * shared log from their hooks, so one comparison shows both who was called and in what order. The
 * listener counts show the other half, who is registered, which differs from who runs when a
 * component is disabled. Frames are run with a zero argument, since only the order of calls
 * matters here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

using Log = std::vector<std::string>;

namespace {

// Components that override hooks in every way game code does: public, protected, private, and
// through a base class between them and Component.
struct PublicUpdate : engine::Component {
    explicit PublicUpdate(Log& l) : log(&l) {}
    Log* log;
    void Update() override { log->push_back("public.Update"); }
};

class ProtectedLate : public engine::Component {
public:
    explicit ProtectedLate(Log& l) : _log(&l) {}

protected:
    void LateUpdate() override { _log->push_back("protected.LateUpdate"); }

private:
    Log* _log;
};

class PrivateFixed : public engine::Component {
public:
    explicit PrivateFixed(Log& l) : _log(&l) {}

private:
    void FixedUpdate() override { _log->push_back("private.FixedUpdate"); }
    Log* _log;
};

// Overrides two hooks for its subclass, which declares none itself. The engine therefore has to
// find an override in a base that sits between the concrete type and Component.
class ViewBase : public engine::Component {
public:
    explicit ViewBase(Log& l) : _log(&l) {}

protected:
    void Start() override { _log->push_back("inherited.Start"); }
    void Update() override { _log->push_back("inherited.Update"); }
    Log* _log;
};
class DerivedView : public ViewBase {
public:
    using ViewBase::ViewBase;
};

// Does nothing per frame, like a block piece.
struct Piece : engine::Component {};

// Runs `action` in its Update, then logs.
struct Actor : engine::Component {
    Actor(Log& l, std::string n) : log(&l), name(std::move(n)) {}
    Log* log;
    std::string name;
    std::function<void()> action;
    // The entry is logged before the action runs, so whatever the action causes appears after it.
    // The exchange empties the member first, which makes the action run once, and keeps the
    // callable alive as a temporary until its call returns.
    void Update() override {
        log->push_back(name + ".Update");
        if (action) {
            std::exchange(action, nullptr)();
        }
    }
};

// Reads the size of one hook's list, counting registered components whether or not they are
// enabled.
std::size_t Listeners(engine::Engine& engine, engine::FrameHook hook) {
    return engine.GetHookListenerCount(hook);
}

} // namespace

TEST(HookDispatch, OverridesAreFoundWhereverTheTypeDeclaresThem) {
    Log log;
    engine::Engine engine;
    auto& object = engine.CreateObject("o");
    object.AddComponent<PublicUpdate>(log);
    object.AddComponent<ProtectedLate>(log);
    object.AddComponent<PrivateFixed>(log);
    object.AddComponent<DerivedView>(log);
    object.AddComponent<Piece>();
    // The two are PublicUpdate and DerivedView, the latter through its base. Piece overrides
    // nothing and adds to none of the counts.
    EXPECT_EQ(Listeners(engine, engine::FrameHook::Update), 2u);
    EXPECT_EQ(Listeners(engine, engine::FrameHook::LateUpdate), 1u);
    EXPECT_EQ(Listeners(engine, engine::FrameHook::FixedUpdate), 1u);
    engine.RunFrame(0);
    EXPECT_EQ(log, (Log{"inherited.Start", "public.Update", "inherited.Update", "protected.LateUpdate"}))
        << "the fixed step comes before the components start";
    log.clear();
    engine.RunFrame(0);
    EXPECT_EQ(log, (Log{"private.FixedUpdate", "public.Update", "inherited.Update", "protected.LateUpdate"}));
}

TEST(HookDispatch, ComponentsWithoutFrameWorkAreNeverVisited) {
    engine::Engine engine;
    auto& block = engine.CreateObject("block");
    std::vector<engine::SceneObject*> pieces;
    for (int i = 0; i < 1000; ++i) {
        auto& piece = engine.CreateObject("piece", &block.GetTransform());
        piece.AddComponent<Piece>();
        pieces.push_back(&piece);
    }
    Log log;
    auto& actor = engine.CreateObject("actor").AddComponent<Actor>(log, "A");
    // Of 1001 components only the actor overrides a hook, and only Update, so the counts are 0, 1
    // and 0.
    for (engine::FrameHook hook :
         {engine::FrameHook::FixedUpdate, engine::FrameHook::Update, engine::FrameHook::LateUpdate}) {
        EXPECT_EQ(Listeners(engine, hook), hook == engine::FrameHook::Update ? 1u : 0u);
    }
    engine.RunFrame(0);
    actor.SetEnabled(false);
    EXPECT_EQ(Listeners(engine, engine::FrameHook::Update), 1u) << "a disabled component keeps its place";
    engine.RunFrame(0);
    EXPECT_EQ(log, (Log{"A.Update"}));
    actor.SetEnabled(true);
    engine.RunFrame(0);
    EXPECT_EQ(log, (Log{"A.Update", "A.Update"}));
    engine::Destroy(actor.GetSceneObject());
    engine.RunFrame(0);
    EXPECT_EQ(Listeners(engine, engine::FrameHook::Update), 0u) << "a destroyed component leaves the list";
}

TEST(HookDispatch, OrderOfAddingHoldsAcrossDisableAndReactivation) {
    Log log;
    engine::Engine engine;
    auto& first = engine.CreateObject("first");
    auto& a = first.AddComponent<Actor>(log, "A");
    first.AddComponent<Piece>();
    first.AddComponent<Actor>(log, "B");
    auto& second = engine.CreateObject("second");
    second.AddComponent<Actor>(log, "C");
    engine.RunFrame(0);
    log.clear();
    // A is now held back twice, by its own flag and by its inactive object, while B is held back
    // only by the object.
    a.SetEnabled(false);
    first.SetActive(false);
    engine.RunFrame(0);
    EXPECT_EQ(log, (Log{"C.Update"}));
    log.clear();
    // The object comes back while A is still disabled, so B is eligible before A is. A must still
    // run first, because places follow the order of adding and not the order of enabling.
    first.SetActive(true);
    a.SetEnabled(true);
    engine.RunFrame(0);
    EXPECT_EQ(log, (Log{"A.Update", "B.Update", "C.Update"}));
}

TEST(HookDispatch, TheListMayChangeDuringItsOwnPass) {
    Log log;
    engine::Engine engine;
    auto& a = engine.CreateObject("a").AddComponent<Actor>(log, "A");
    auto& b = engine.CreateObject("b").AddComponent<Actor>(log, "B");
    auto& c = engine.CreateObject("c").AddComponent<Actor>(log, "C");
    engine.RunFrame(0);
    log.clear();
    // A removes B at once and disables C, and adds many components that grow the list under it.
    a.action = [&] {
        // From here on b refers to a destroyed component, so the rest of the test does not touch
        // it. B and C both come later in the pass that is running, and neither may get its Update.
        engine::DestroyImmediate(b.GetSceneObject());
        c.SetEnabled(false);
        for (int i = 0; i < 64; ++i) {
            engine.CreateObject("new").AddComponent<Actor>(log, "N");
        }
    };
    engine.RunFrame(0);
    EXPECT_EQ(log, (Log{"A.Update"})) << "new components start next frame";
    log.clear();
    engine.RunFrame(0);
    // A and the 64 new components make 65 entries; A only logs this time, its action being used
    // up. The list holds 66, because the disabled C keeps its place while B has left.
    ASSERT_EQ(log.size(), 65u);
    EXPECT_EQ(log.front(), "A.Update");
    EXPECT_EQ(Listeners(engine, engine::FrameHook::Update), 66u);
}
