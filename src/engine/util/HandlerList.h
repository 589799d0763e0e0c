#pragma once
// The list of handlers behind Event and SignalBus. Dispatch walks the list in place, without a
// copy: a handler added during a dispatch runs from the next one, a handler removed during a
// dispatch is skipped at once and dropped when the outermost dispatch ends.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/util/Subscription.h"

namespace engine::detail {

template <class... Args> class HandlerList : public SubscriptionSource {
public:
    SubscriptionId Add(std::function<void(Args...)> handler) {
        // Slots are held by pointer so that adding one during a dispatch never moves the
        // std::function that is running.
        _slots.push_back(std::make_unique<Slot>(Slot{++_lastId, std::move(handler), true}));
        return _lastId;
    }

    void Unsubscribe(SubscriptionId id) override {
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i]->id == id && _slots[i]->alive) {
                _slots[i]->alive = false;
                if (_depth == 0) {
                    _slots.erase(_slots.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    _dirty = true;
                }
                return;
            }
        }
    }

    void Invoke(Args... args) {
        const std::size_t n = _slots.size();
        ++_depth;
        struct Leave {
            HandlerList* list;
            ~Leave() { list->LeaveDispatch(); }
        } leave{this};
        for (std::size_t i = 0; i < n; ++i) {
            if (_slots[i]->alive) {
                _slots[i]->handler(args...);
            }
        }
    }

    void Clear() {
        for (auto& slot : _slots) {
            slot->alive = false;
        }
        if (_depth == 0) {
            _slots.clear();
        } else {
            _dirty = true;
        }
    }

    [[nodiscard]] std::size_t Count() const { return LiveCount(); }

private:
    struct Slot {
        SubscriptionId id = 0;
        std::function<void(Args...)> handler;
        bool alive = true;
    };

    [[nodiscard]] std::size_t LiveCount() const {
        std::size_t live = 0;
        for (const auto& slot : _slots) {
            live += slot->alive ? 1 : 0;
        }
        return live;
    }

    void LeaveDispatch() {
        if (--_depth == 0 && _dirty) {
            std::erase_if(_slots, [](const std::unique_ptr<Slot>& slot) { return !slot->alive; });
            _dirty = false;
        }
    }

    std::vector<std::unique_ptr<Slot>> _slots;
    SubscriptionId _lastId = 0;
    int _depth = 0;
    bool _dirty = false;
};

} // namespace engine::detail
