#pragma once
// A scoped subscription: the handle an Event or SignalBus gives for a handler. The handler stays
// subscribed while the handle lives; destroying or resetting the handle removes it. A handle that
// outlives its source is harmless (it only forgets). Move-only, like the ownership it stands for.

#include <cstddef>
#include <memory>
#include <utility>

namespace engine {

using SubscriptionId = std::size_t;

namespace detail {
// What a source of subscriptions exposes to its handles.
class SubscriptionSource {
public:
    virtual ~SubscriptionSource() = default;
    virtual void Unsubscribe(SubscriptionId id) = 0;
};
} // namespace detail

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::SubscriptionSource> source, SubscriptionId id)
        : _source(std::move(source)), _id(id) {}
    ~Subscription() { Reset(); }

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : _source(std::move(other._source)), _id(other._id) {
        other._id = 0;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _source = std::move(other._source);
            _id = other._id;
            other._id = 0;
        }
        return *this;
    }

    // Removes the handler now (when its source still exists); the handle is empty afterwards.
    void Reset() {
        if (_id != 0) {
            if (auto source = _source.lock()) {
                source->Unsubscribe(_id);
            }
        }
        _source.reset();
        _id = 0;
    }

    // True while the handle holds a handler of a source that still exists.
    [[nodiscard]] bool IsActive() const { return _id != 0 && !_source.expired(); }

private:
    std::weak_ptr<detail::SubscriptionSource> _source;
    SubscriptionId _id = 0;
};

} // namespace engine
