/*
 * Keeps delayed calls in one vector, in the order they were added, and adds frame time to each
 * until its wait is over. A call is live while its owner is non-null: cancelling and running both
 * clear the owner but leave the entry in place, so lookups and counts skip such entries. Update
 * erases them after its walk, which lets a running action add or cancel calls without shifting the
 * walk's indexes.
 */
#include "engine/Timers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/util/ScopedFlag.h"

namespace engine {

namespace {
// Frame times are floats: a wait of 0.5 s over 30 frames of 1/60 s must end on the 30th.
constexpr double DUE_SLACK = 1e-6;
} // namespace

Timers::Handle Timers::After(float seconds, const void* owner, std::function<void()> action) {
    if (owner == nullptr) {
        throw std::invalid_argument("Timers::After: a delayed call needs an owner that cancels it");
    }
    if (!action) {
        throw std::invalid_argument("Timers::After: a delayed call needs an action");
    }
    const Handle handle = _nextHandle++;
    // A negative, NaN or infinite wait counts as 0, so the call is due on the next update.
    const double wait = std::isfinite(seconds) ? std::max(static_cast<double>(seconds), 0.0) : 0.0;
    _calls.push_back({handle, owner, 0.0, wait, std::move(action)});
    return handle;
}

bool Timers::Cancel(Handle handle) {
    for (Call& call : _calls) {
        if (call.handle == handle && call.owner != nullptr) {
            // Marked rather than erased, since an action may cancel during Update's walk.
            call.owner = nullptr;
            call.action = nullptr;
            return true;
        }
    }
    return false;
}

int Timers::CancelByOwner(const void* owner) {
    // Ended entries have a null owner, so without this check a null argument would match and count
    // them.
    if (owner == nullptr) {
        return 0;
    }
    int cancelled = 0;
    for (Call& call : _calls) {
        if (call.owner == owner) {
            call.owner = nullptr;
            call.action = nullptr;
            ++cancelled;
        }
    }
    return cancelled;
}

int Timers::CancelAll() {
    int cancelled = 0;
    for (Call& call : _calls) {
        if (call.owner != nullptr) {
            call.owner = nullptr;
            call.action = nullptr;
            ++cancelled;
        }
    }
    return cancelled;
}

const Timers::Call* Timers::Find(Handle handle) const {
    for (const Call& call : _calls) {
        if (call.handle == handle && call.owner != nullptr) {
            return &call;
        }
    }
    return nullptr;
}

bool Timers::IsPending(Handle handle) const {
    return Find(handle) != nullptr;
}

int Timers::CountByOwner(const void* owner) const {
    if (owner == nullptr) {
        return 0;
    }
    return static_cast<int>(std::count_if(_calls.begin(), _calls.end(),
                                          [owner](const Call& call) { return call.owner == owner; }));
}

std::size_t Timers::PendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(_calls.begin(), _calls.end(), [](const Call& call) { return call.owner != nullptr; }));
}

void Timers::Update(float deltaTime) {
    if (_updating) {
        throw std::logic_error("Timers::Update: called from inside a delayed call");
    }
    if (_calls.empty()) {
        return;
    }
    const ScopedFlag updating(_updating);
    const double step = deltaTime > 0.0f ? static_cast<double>(deltaTime) : 0.0;
    // By index over the calls there were at the start: a call may add calls, moving the vector,
    // and those wait for the next update.
    const std::size_t count = _calls.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_calls[i].owner == nullptr) {
            continue;
        }
        _calls[i].elapsed += step;
        // The slack absorbs float rounding: three steps of 0.1f add up to about 0.3000000045, just
        // short of a 0.3f wait of about 0.3000000119, and would otherwise need a fourth update.
        if (_calls[i].elapsed + DUE_SLACK < _calls[i].seconds) {
            continue;
        }
        // Moved to a local because the action may add calls, and a growing vector would relocate
        // the function while it runs.
        std::function<void()> action = std::move(_calls[i].action);
        _calls[i].owner = nullptr; // ended before it runs: a call that cancels itself changes nothing
        action();
    }
    std::erase_if(_calls, [](const Call& call) { return call.owner == nullptr; });
}

} // namespace engine
