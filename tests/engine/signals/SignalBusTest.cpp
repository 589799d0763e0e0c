/*
 * Checks what a signal bus promises its users: delivery in binding order, nested fires, changes to
 * the handlers in mid-delivery, the life of handles, and routes whose handler comes from a
 * container. A typical test declares its signal types first, subscribes lambdas that append to a
 * local log or bump a counter, fires, and compares the outcome. A handler is bound only as long as
 * its handle lives, so handles stay in locals or in a KeptSubscriptions until the last fire.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "KeptSubscriptions.h"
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
    testing_support::KeptSubscriptions kept;
    kept.Keep(
        bus.Subscribe<Ping>([&log](const Ping& p) { log.push_back("first " + std::to_string(p.value)); }));
    kept.Keep(
        bus.Subscribe<Ping>([&log](const Ping& p) { log.push_back("second " + std::to_string(p.value)); }));
    bus.Fire(Ping{3});
    EXPECT_EQ(log, (std::vector<std::string>{"first 3", "second 3"}));
}

TEST(SignalBus, NestedFireRunsToCompletionFirst) {
    engine::SignalBus bus;
    bus.DeclareSignal<Ping>();
    bus.DeclareSignal<Pong>();
    std::vector<std::string> log;
    testing_support::KeptSubscriptions kept;
    // The inner Fire returns only after pong has been delivered, and the outer delivery goes on to
    // its second handler after that. A bus that queued nested signals would log pong last.
    kept.Keep(bus.Subscribe<Ping>([&](const Ping&) {
        log.push_back("ping a");
        bus.Fire(Pong{});
        log.push_back("ping a done");
    }));
    kept.Keep(bus.Subscribe<Ping>([&](const Ping&) { log.push_back("ping b"); }));
    kept.Keep(bus.Subscribe<Pong>([&](const Pong&) { log.push_back("pong"); }));
    bus.Fire(Ping{});
    EXPECT_EQ(log, (std::vector<std::string>{"ping a", "pong", "ping a done", "ping b"}));
}

TEST(SignalBus, UndeclaredSignalThrowsWithItsName) {
    engine::SignalBus bus;
    try {
        bus.Fire(Never{});
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        // Searches for the bare type name, so a namespace prefix or other words around it do not
        // matter.
        EXPECT_NE(std::string(e.what()).find("Never"), std::string::npos) << e.what();
    }
    EXPECT_THROW((void)bus.Subscribe<Never>([](const Never&) {}), std::logic_error);
}

TEST(SignalBus, UnsubscribingDuringDeliveryIsSafe) {
    engine::SignalBus bus;
    bus.DeclareSignal<Ping>();
    int a = 0;
    int b = 0;
    int c = 0;
    // Declared ahead of the first handler because its lambda captures both by reference; they are
    // filled in later.
    engine::Subscription second;
    engine::Subscription added;
    auto first = bus.Subscribe<Ping>([&](const Ping&) {
        ++a;
        second.Reset();
        // Adds the third handler once: on the second fire the handle is already active, so two
        // handlers remain at the end, the first and the added one.
        if (!added.IsActive()) {
            added = bus.Subscribe<Ping>([&](const Ping&) { ++c; });
        }
    });
    second = bus.Subscribe<Ping>([&](const Ping&) { ++b; });
    bus.Fire(Ping{});
    EXPECT_EQ(c, 0) << "a handler added during a delivery runs from the next one";
    bus.Fire(Ping{});
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0) << "removed before its turn in the first delivery";
    EXPECT_EQ(c, 1);
    EXPECT_EQ(bus.CountHandlers<Ping>(), 2u);
}

TEST(SignalBus, AHandlerHearsWhileItsHandleLivesAndAHandleMayOutliveTheBus) {
    auto bus = std::make_unique<engine::SignalBus>();
    bus->DeclareSignal<Ping>();
    int heard = 0;
    engine::Subscription kept;
    {
        auto scoped = bus->Subscribe<Ping>([&](const Ping&) { ++heard; });
        kept = bus->Subscribe<Ping>([&](const Ping&) { ++heard; });
        bus->Fire(Ping{});
        EXPECT_EQ(heard, 2);
    }
    // Two handlers heard the first fire, one is left for this one: 2 + 1 = 3.
    bus->Fire(Ping{});
    EXPECT_EQ(heard, 3) << "the scoped handle took its handler away when it went";
    engine::Subscription moved = std::move(kept);
    EXPECT_FALSE(kept.IsActive());
    EXPECT_TRUE(moved.IsActive());
    // IsActive and Reset are both called after the bus is freed, so a handle must learn of the
    // bus's end without reaching into it.
    bus.reset();
    EXPECT_FALSE(moved.IsActive());
    moved.Reset(); // the bus is gone: the handle only forgets
}

TEST(SignalBus, AHandlerMayRemoveItselfAndFireAgainInsideItsOwnDelivery) {
    engine::SignalBus bus;
    bus.DeclareSignal<Ping>();
    std::vector<int> log;
    engine::Subscription self;
    self = bus.Subscribe<Ping>([&](const Ping& p) {
        log.push_back(p.value);
        if (p.value == 1) {
            // The lambda goes on using its captures after dropping its own handle, so the bus must
            // keep the callable alive while it runs. Ping 1 logs 1, the nested ping 2 reaches just
            // the other handler and logs 12, then the outer delivery resumes there and logs 11.
            self.Reset();
            bus.Fire(Ping{2}); // delivered to the others only
        }
    });
    auto other = bus.Subscribe<Ping>([&](const Ping& p) { log.push_back(10 + p.value); });
    bus.Fire(Ping{1});
    EXPECT_EQ(log, (std::vector<int>{1, 12, 11}));
    EXPECT_EQ(bus.CountHandlers<Ping>(), 1u);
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
    // A single instance gets both signals and is the one resolved at the end, so its calls pile up
    // in one list.
    c.Bind<Handler>().AsSingle();
    engine::BindSignal<Ping>(c).ToMethod(&Handler::OnPing);
    engine::BindSignal<Pong>(c).ToMethod(&Handler::OnPong);
    bus.Fire(Ping{5});
    bus.Fire(Pong{});
    EXPECT_EQ(c.Resolve<Handler>().calls, (std::vector<std::string>{"ping 5", "pong"}));
}
