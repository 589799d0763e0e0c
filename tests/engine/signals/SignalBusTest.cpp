/*
 * Exercises the typed signal bus: a type is declared, listeners are attached through Subscribe or
 * BindSignal, and Fire calls them before it returns. Listeners write to a log or raise counters,
 * so the order and number of calls can be compared afterwards. Declaration has to come first,
 * since firing or subscribing to an undeclared type throws.
 */
#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "engine/signals/SignalBinding.h"
#include "engine/signals/SignalBus.h"

namespace {
struct Ping {
    int value = 0;
};
struct Pong {};
struct Never {};

struct Handler {
    std::vector<std::string> calls;
    void OnPing(const Ping& p) { calls.push_back("ping " + std::to_string(p.value)); }
    void OnPong() { calls.push_back("pong"); }
};
} // namespace

TEST(SignalBus, DeliversSynchronouslyInBindingOrder) {
    engine::SignalBus bus;
    bus.DeclareSignal<Ping>();
    std::vector<std::string> log;
    bus.Subscribe<Ping>([&log](const Ping& p) { log.push_back("first " + std::to_string(p.value)); });
    bus.Subscribe<Ping>([&log](const Ping& p) { log.push_back("second " + std::to_string(p.value)); });
    bus.Fire(Ping{3});
    EXPECT_EQ(log, (std::vector<std::string>{"first 3", "second 3"}));
}

TEST(SignalBus, NestedFireRunsToCompletionFirst) {
    engine::SignalBus bus;
    bus.DeclareSignal<Ping>();
    bus.DeclareSignal<Pong>();
    std::vector<std::string> log;
    // Capturing the bus lets this handler fire again during a delivery. The Pong listener runs
    // before that Fire returns, so "pong" lands between this handler's two entries, and the second
    // Ping listener waits for both.
    bus.Subscribe<Ping>([&](const Ping&) {
        log.push_back("ping a");
        bus.Fire(Pong{});
        log.push_back("ping a done");
    });
    bus.Subscribe<Ping>([&](const Ping&) { log.push_back("ping b"); });
    bus.Subscribe<Pong>([&](const Pong&) { log.push_back("pong"); });
    bus.Fire(Ping{});
    EXPECT_EQ(log, (std::vector<std::string>{"ping a", "pong", "ping a done", "ping b"}));
}

TEST(SignalBus, UndeclaredSignalThrowsWithItsName) {
    engine::SignalBus bus;
    try {
        bus.Fire(Never{});
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Never"), std::string::npos) << e.what();
    }
    EXPECT_THROW(bus.Subscribe<Never>([](const Never&) {}), std::logic_error);
}

TEST(SignalBus, UnsubscribingDuringDeliveryIsSafe) {
    engine::SignalBus bus;
    bus.DeclareSignal<Ping>();
    int a = 0;
    int b = 0;
    // Declared before the first listener, which captures it by reference and reads it when called;
    // by then the real id is stored.
    engine::SignalSubscription second = 0;
    bus.Subscribe<Ping>([&](const Ping&) {
        ++a;
        bus.Unsubscribe<Ping>(second);
    });
    second = bus.Subscribe<Ping>([&](const Ping&) { ++b; });
    bus.Fire(Ping{});
    // The id is already gone by now, so this delivery also covers removing a listener twice.
    bus.Fire(Ping{});
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0) << "removed before its turn in the first delivery";
    bus.Unsubscribe<Ping>(12345); // unknown ids are ignored
}

TEST(SignalBus, FiringWithNobodyListeningIsQuiet) {
    engine::SignalBus bus;
    bus.DeclareSignal<Pong>();
    EXPECT_NO_THROW(bus.Fire(Pong{}));
}

TEST(SignalBus, RoutesResolveTheirHandlerFromTheContainer) {
    engine::Container c;
    engine::InstallSignalBus(c);
    auto& bus = c.Resolve<engine::SignalBus>();
    bus.DeclareSignal<Ping>();
    bus.DeclareSignal<Pong>();
    // AsSingle makes both routes and the final Resolve share one Handler; separate instances would
    // hide the recorded calls from the check.
    c.Bind<Handler>().AsSingle();
    engine::BindSignal<Ping>(c).ToMethod(&Handler::OnPing);
    // OnPong takes no argument: a route also accepts a method that ignores the signal's contents.
    engine::BindSignal<Pong>(c).ToMethod(&Handler::OnPong);
    bus.Fire(Ping{5});
    bus.Fire(Pong{});
    EXPECT_EQ(c.Resolve<Handler>().calls, (std::vector<std::string>{"ping 5", "pong"}));
}
