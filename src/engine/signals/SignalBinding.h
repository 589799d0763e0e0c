#pragma once
// Routes a declared signal to a method of an object the container resolves on first delivery:
//
//     engine::BindSignal<StartGameSignal>(container).ToMethod(&GameSceneMediator::StartGame);
//
// The route is added to the container's SignalBus at once, so routes keep their binding order.

#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"

namespace engine {

template <class S> class SignalRouteBuilder {
public:
    explicit SignalRouteBuilder(Container& container) : _container(&container) {}

    template <class M> SignalSubscription ToMethod(void (M::*method)(const S&)) {
        Container* c = _container;
        return Bus().template Subscribe<S>(
            std::function<void(const S&)>([c, method](const S& s) { (c->Resolve<M>().*method)(s); }));
    }
    template <class M> SignalSubscription ToMethod(void (M::*method)()) {
        Container* c = _container;
        return Bus().template Subscribe<S>(
            std::function<void(const S&)>([c, method](const S&) { (c->Resolve<M>().*method)(); }));
    }
    SignalSubscription ToMethod(std::function<void(const S&)> handler) {
        return Bus().template Subscribe<S>(std::move(handler));
    }

private:
    SignalBus& Bus() { return _container->Resolve<SignalBus>(); }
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
