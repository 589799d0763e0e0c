#pragma once
// Typed signals: plain structs declared on a bus, fired synchronously. Fire delivers to every route
// and subscriber of the signal, in the order they were added, before it returns; a handler that
// fires another signal runs that one to completion first. Handlers may subscribe or unsubscribe
// during delivery (the change applies from the next Fire). Firing or subscribing to a signal that
// was never declared throws std::logic_error naming the signal.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

#include "engine/util/TypeName.h"

namespace engine {

using SignalSubscription = std::size_t;

class SignalBus {
public:
    SignalBus() = default;
    // A bus is one place that routes point at; copies would leave them behind.
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    // Expires when the bus is destroyed, for holders of routes that may outlive it.
    [[nodiscard]] std::weak_ptr<const void> GetLifetime() const { return _lifetime; }

    template <class S> void DeclareSignal() { _signals.try_emplace(typeid(S)); }
    template <class S> [[nodiscard]] bool IsDeclared() const { return _signals.contains(typeid(S)); }

    template <class S> SignalSubscription Subscribe(std::function<void(const S&)> handler) {
        auto& list = Declared<S>("subscribe to");
        auto slot = std::make_shared<Slot>();
        slot->id = ++_lastId;
        slot->handler = [handler = std::move(handler)](const void* s) { handler(*static_cast<const S*>(s)); };
        list.push_back(std::move(slot));
        return _lastId;
    }
    template <class S> SignalSubscription Subscribe(std::function<void()> handler) {
        return Subscribe<S>(
            std::function<void(const S&)>([handler = std::move(handler)](const S&) { handler(); }));
    }

    // Removes one subscription; an unknown id is ignored.
    template <class S> void Unsubscribe(SignalSubscription id) {
        auto it = _signals.find(typeid(S));
        if (it == _signals.end()) {
            return;
        }
        auto& list = it->second;
        for (auto slot = list.begin(); slot != list.end(); ++slot) {
            if ((*slot)->id == id) {
                (*slot)->alive = false;
                list.erase(slot);
                return;
            }
        }
    }

    template <class S> void Fire(const S& signal) {
        auto snapshot = Declared<S>("fire");
        for (const auto& slot : snapshot) {
            if (slot->alive) {
                slot->handler(&signal);
            }
        }
    }
    template <class S> void Fire() { Fire(S{}); }

    template <class S> [[nodiscard]] std::size_t CountHandlers() const {
        auto it = _signals.find(typeid(S));
        return it == _signals.end() ? 0 : it->second.size();
    }

private:
    struct Slot {
        SignalSubscription id = 0;
        std::function<void(const void*)> handler;
        bool alive = true;
    };
    using SlotList = std::vector<std::shared_ptr<Slot>>;

    template <class S> SlotList& Declared(const char* what) {
        auto it = _signals.find(typeid(S));
        if (it == _signals.end()) {
            throw std::logic_error(std::string("SignalBus: cannot ") + what + " signal " + TypeName<S>() +
                                   ": it was never declared");
        }
        return it->second;
    }

    std::map<std::type_index, SlotList> _signals;
    SignalSubscription _lastId = 0;
    std::shared_ptr<const bool> _lifetime = std::make_shared<const bool>(true);
};

} // namespace engine
