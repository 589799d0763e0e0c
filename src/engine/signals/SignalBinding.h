#pragma once
// Routes a declared signal to a method of an object the container resolves on first delivery:
//
//     engine::BindSignal<StartGameSignal>(container).ToMethod(&GameSceneMediator::StartGame);
//
// The route is added at once to the SignalBus the container resolves (its own, or an ancestor's
// when it has none), so routes keep their binding order. The container records every route it
// made and removes it when it is disposed or destroyed: a scene's routes on the project's bus end
// with the scene instead of resolving through a freed container after a reload.

#include <functional>
#include <memory>
#include <utility>

#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"

namespace engine {

template <class S> class SignalRouteBuilder {
public:
    explicit SignalRouteBuilder(Container& container) : _container(&container) {}

    template <class M> void ToMethod(void (M::*method)(const S&)) {
        Container* c = _container;
        return Route(
            std::function<void(const S&)>([c, method](const S& s) { (c->Resolve<M>().*method)(s); }));
    }
    template <class M> void ToMethod(void (M::*method)()) {
        Container* c = _container;
        return Route(std::function<void(const S&)>([c, method](const S&) { (c->Resolve<M>().*method)(); }));
    }
    void ToMethod(std::function<void(const S&)> handler) { return Route(std::move(handler)); }

private:
    void Route(std::function<void(const S&)> handler) {
        SignalBus& bus = _container->Resolve<SignalBus>();
        // The container owns the route; the handle forgets it when the bus (perhaps an ancestor
        // container's) goes first.
        auto route = std::make_shared<Subscription>(bus.template Subscribe<S>(std::move(handler)));
        _container->AddTeardown([route] { route->Reset(); });
    }

    Container* _container;
};

template <class S> SignalRouteBuilder<S> BindSignal(Container& container) {
    return SignalRouteBuilder<S>(container);
}

// Binds a new SignalBus in the container (one per container: each scene gets its own).
inline void InstallSignalBus(Container& container) {
    container.Bind<SignalBus>().AsSingle();
}

} // namespace engine
