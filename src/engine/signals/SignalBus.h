#pragma once
// Typed signals: plain structs declared on a bus, fired synchronously. Fire delivers to every route
// and subscriber of the signal, in the order they were added, before it returns; a handler that
// fires another signal runs that one to completion first. Handlers may subscribe or unsubscribe
// during delivery (an added handler runs from the next Fire, a removed one is skipped at once). Firing or
// subscribing to a signal that was never declared throws std::logic_error naming the signal.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

#include "engine/util/HandlerList.h"
#include "engine/util/Subscription.h"
#include "engine/util/TypeName.h"

namespace engine {

class SignalBus {
public:
    SignalBus() = default;
    // A bus is one place that routes point at; copies would leave them behind.
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    template <class S> void DeclareSignal() {
        if (!_signals.contains(typeid(S))) {
            _signals.emplace(typeid(S), std::make_shared<Handlers>());
        }
    }
    template <class S> [[nodiscard]] bool IsDeclared() const { return _signals.contains(typeid(S)); }

    // The handler stays subscribed while the returned handle lives.
    template <class S> [[nodiscard]] Subscription Subscribe(std::function<void(const S&)> handler) {
        auto& list = Declared<S>("subscribe to");
        const SubscriptionId id =
            list->Add([handler = std::move(handler)](const void* s) { handler(*static_cast<const S*>(s)); });
        return Subscription(list, id);
    }
    template <class S> [[nodiscard]] Subscription Subscribe(std::function<void()> handler) {
        return Subscribe<S>(
            std::function<void(const S&)>([handler = std::move(handler)](const S&) { handler(); }));
    }

    template <class S> void Fire(const S& signal) { Declared<S>("fire")->Invoke(&signal); }
    template <class S> void Fire() { Fire(S{}); }

    template <class S> [[nodiscard]] std::size_t CountHandlers() const {
        auto it = _signals.find(typeid(S));
        return it == _signals.end() ? 0 : it->second->Count();
    }

private:
    using Handlers = detail::HandlerList<const void*>;

    template <class S> std::shared_ptr<Handlers>& Declared(const char* what) {
        auto it = _signals.find(typeid(S));
        if (it == _signals.end()) {
            throw std::logic_error(std::string("SignalBus: cannot ") + what + " signal " + TypeName<S>() +
                                   ": it was never declared");
        }
        return it->second;
    }

    std::map<std::type_index, std::shared_ptr<Handlers>> _signals;
};

} // namespace engine
