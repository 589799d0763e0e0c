#pragma once
// A small multicast event: handlers run in subscription order. Subscribe returns the handle that
// keeps the handler subscribed; subscribing or unsubscribing from inside a handler is safe (an
// added handler runs from the next invocation, a removed one is skipped at once).

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "engine/util/HandlerList.h"
#include "engine/util/Subscription.h"

namespace engine {

template <class... Args> class Event {
public:
    Event() = default;
    // Handles point at this event's list; a copy would leave them behind.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> handler) {
        const SubscriptionId id = _handlers->Add(std::move(handler));
        return Subscription(_handlers, id);
    }

    void Invoke(Args... args) const { _handlers->Invoke(args...); }

    [[nodiscard]] std::size_t Count() const { return _handlers->Count(); }
    void Clear() { _handlers->Clear(); }

private:
    // Shared so that handles can tell when the event is gone; nothing else holds it.
    std::shared_ptr<detail::HandlerList<Args...>> _handlers =
        std::make_shared<detail::HandlerList<Args...>>();
};

} // namespace engine
