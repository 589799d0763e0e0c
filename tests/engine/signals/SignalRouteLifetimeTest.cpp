// Routes made from a scene's container must die with it: the game reloads its scene for every
// level, and a route left on the project's bus would resolve its handler through a freed container.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/signals/SignalBinding.h"
#include "engine/signals/SignalBus.h"

namespace {

struct Ping {
    int value = 0;
};
struct Pong {};
struct Local {}; // declared on the scene's own bus

// Lives in the test; every handler counts into it.
struct Tally {
    int pings = 0;
    int pongs = 0;
    int functions = 0;
    int locals = 0;
    int project = 0;
};

// Made anew by every scene's container.
struct LevelHandler {
    Tally* tally = nullptr;
    void Inject(engine::Injector& in) { tally = &in.Resolve<Tally>(); }
    void OnPing(const Ping& p) { tally->pings += p.value; }
    void OnPong() { ++tally->pongs; }
    void OnLocal() { ++tally->locals; }
};

struct ProjectHandler {
    Tally* tally = nullptr;
    void Inject(engine::Injector& in) { tally = &in.Resolve<Tally>(); }
    void OnPing() { ++tally->project; }
};

// Routes of all three forms; the scene either has a bus of its own or uses the project's.
void BuildLevel(engine::Container& c, bool ownBus) {
    c.Bind<LevelHandler>().AsSingle();
    if (ownBus) {
        engine::InstallSignalBus(c);
        c.Resolve<engine::SignalBus>().DeclareSignal<Local>();
        engine::BindSignal<Local>(c).ToMethod(&LevelHandler::OnLocal);
        return;
    }
    engine::BindSignal<Ping>(c).ToMethod(&LevelHandler::OnPing);
    engine::BindSignal<Pong>(c).ToMethod(&LevelHandler::OnPong);
    // The function form reaches the scene through the container it captured.
    engine::Container* scene = &c;
    engine::BindSignal<Ping>(c).ToMethod(
        std::function<void(const Ping&)>([scene](const Ping&) { ++scene->Resolve<Tally>().functions; }));
}

struct SignalRouteLifetime : ::testing::TestWithParam<bool> {
    engine::Engine engine; // headless
    Tally tally;
    engine::SignalBus* projectBus = nullptr;

    SignalRouteLifetime() {
        auto& project = engine.GetProjectContainer();
        engine::InstallSignalBus(project);
        project.Bind<Tally>().FromInstance(tally);
        project.Bind<ProjectHandler>().AsSingle();
        projectBus = &project.Resolve<engine::SignalBus>();
        projectBus->DeclareSignal<Ping>();
        projectBus->DeclareSignal<Pong>();
        // A route of the project's own container lives as long as the project.
        engine::BindSignal<Ping>(project).ToMethod(&ProjectHandler::OnPing);
        const bool ownBus = GetParam();
        engine.RegisterScene("Level",
                             [ownBus](engine::Scene&, engine::Container& c) { BuildLevel(c, ownBus); });
    }
};

TEST_P(SignalRouteLifetime, ReloadsLeaveExactlyTheLiveScenesRoutes) {
    const bool ownBus = GetParam();
    for (int reload = 1; reload <= 100; ++reload) {
        engine.LoadScene("Level");
        engine.RunFrame(0.0f);
        ASSERT_EQ(projectBus->CountHandlers<Ping>(), ownBus ? 1u : 3u) << "after reload " << reload;
        ASSERT_EQ(projectBus->CountHandlers<Pong>(), ownBus ? 0u : 1u) << "after reload " << reload;

        tally = Tally{};
        projectBus->Fire(Ping{2});
        projectBus->Fire(Pong{});
        if (ownBus) {
            engine.GetActiveScene()->GetContainer()->Resolve<engine::SignalBus>().Fire(Local{});
        }
        EXPECT_EQ(tally.project, 1);
        EXPECT_EQ(tally.pings, ownBus ? 0 : 2);
        EXPECT_EQ(tally.pongs, ownBus ? 0 : 1);
        EXPECT_EQ(tally.functions, ownBus ? 0 : 1);
        EXPECT_EQ(tally.locals, ownBus ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Buses, SignalRouteLifetime, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("SceneBus") : std::string("ProjectBus");
                         });

TEST(SignalRoutes, ADisposedOrDestroyedContainerDeliversNothing) {
    engine::SignalBus bus;
    bus.DeclareSignal<Ping>();
    Tally tally;
    {
        engine::Container parent;
        parent.Bind<engine::SignalBus>().FromInstance(bus);
        parent.Bind<Tally>().FromInstance(tally);
        auto child = parent.CreateChild();
        child->Bind<LevelHandler>().AsSingle();
        engine::BindSignal<Ping>(*child).ToMethod(&LevelHandler::OnPing);
        bus.Fire(Ping{1});
        EXPECT_EQ(tally.pings, 1);
        child->Dispose();
        EXPECT_EQ(bus.CountHandlers<Ping>(), 0u);
        bus.Fire(Ping{1});
        EXPECT_EQ(tally.pings, 1);
        // A child never disposed takes its routes away when it is destroyed.
        auto other = parent.CreateChild();
        other->Bind<LevelHandler>().AsSingle();
        engine::BindSignal<Ping>(*other).ToMethod(&LevelHandler::OnPing);
        other.reset();
        EXPECT_EQ(bus.CountHandlers<Ping>(), 0u);
    }
    bus.Fire(Ping{1});
    EXPECT_EQ(tally.pings, 1);
}

// A child container kept past its parent (the bus's owner) must not unsubscribe from the freed
// bus when it goes; the sanitizers see the write if it does.
TEST(SignalRoutes, ARouteOutlivingItsBusIsDroppedWithoutTouchingIt) {
    Tally tally;
    auto parent = std::make_unique<engine::Container>();
    engine::InstallSignalBus(*parent);
    parent->Resolve<engine::SignalBus>().DeclareSignal<Ping>();
    parent->Bind<Tally>().FromInstance(tally);
    auto child = parent->CreateChild();
    child->Bind<LevelHandler>().AsSingle();
    engine::BindSignal<Ping>(*child).ToMethod(&LevelHandler::OnPing);
    parent.reset();
    child->Dispose();
    child.reset();
    EXPECT_EQ(tally.pings, 0);
}

} // namespace
