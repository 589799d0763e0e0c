#pragma once
// A small multicast event: handlers run in subscription order; subscribing or unsubscribing from
// inside a handler is safe (the change applies from the next invocation).

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using SubscriptionId = std::size_t;

template <class... Args> class Event {
public:
    SubscriptionId Subscribe(std::function<void(Args...)> handler) {
        auto slot = std::make_shared<Slot>(Slot{++_lastId, std::move(handler), true});
        _slots.push_back(slot);
        return slot->id;
    }

    // Removes the handler; unknown ids are ignored, so removing twice is harmless.
    void Unsubscribe(SubscriptionId id) {
        for (auto it = _slots.begin(); it != _slots.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                _slots.erase(it);
                return;
            }
        }
    }

    void Invoke(Args... args) const {
        // Copy so handlers may change the list; removed slots are skipped through their flag.
        auto snapshot = _slots;
        for (const auto& slot : snapshot) {
            if (slot->alive) {
                slot->handler(args...);
            }
        }
    }

    [[nodiscard]] std::size_t Count() const { return _slots.size(); }
    void Clear() {
        for (auto& slot : _slots) {
            slot->alive = false;
        }
        _slots.clear();
    }

private:
    struct Slot {
        SubscriptionId id = 0;
        std::function<void(Args...)> handler;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Slot>> _slots;
    SubscriptionId _lastId = 0;
};

} // namespace engine
