#pragma once
// Delayed calls: "in this many seconds, call this", on the frame time the tweens use (scaled by
// the time scale). Tweens animate; a wait that animates nothing is one of these. The engine holds
// one and runs it just after the tweens each frame.
//
// Every call has an owner, as a tween has a target: a Component (its calls are cancelled when it
// is destroyed, with its scene at a reload) or a plain object that cancels its own when it goes
// (a mediator in Dispose). A call never runs after it was cancelled, and it runs at most once.
//
//     engine.GetTimers().After(4.0f, this, [this] { CheckFinish(); });
//
// Calls may add and cancel calls freely while they run: a call added from inside a call waits
// from the next update on, and one cancelled mid-walk does not run.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Timers {
public:
    using Handle = std::uint64_t; // 0 is never a live call

    Timers() = default;
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    // Calls `action` once `seconds` of frame time have gone by (on the first update that reaches
    // them; 0 or less: on the next update). Throws std::invalid_argument for a null owner or an
    // empty action, so that no call is left without someone to cancel it.
    Handle After(float seconds, const void* owner, std::function<void()> action);

    // Each returns how many pending calls it cancelled; none of them runs.
    bool Cancel(Handle handle);
    int CancelByOwner(const void* owner); // a null owner matches nothing
    int CancelAll();

    [[nodiscard]] bool IsPending(Handle handle) const;
    [[nodiscard]] int CountByOwner(const void* owner) const;
    [[nodiscard]] std::size_t PendingCount() const;

    // Advances every pending call by `deltaTime` and runs those that are due, in the order they
    // were added. Throws std::logic_error when called from inside a call.
    void Update(float deltaTime);

private:
    struct Call {
        Handle handle = 0;
        const void* owner = nullptr; // null once cancelled or run
        double elapsed = 0.0;
        double seconds = 0.0;
        std::function<void()> action;
    };

    [[nodiscard]] const Call* Find(Handle handle) const;

    std::vector<Call> _calls; // in the order they were added; ended ones are dropped after a walk
    Handle _nextHandle = 1;
    bool _updating = false;
};

} // namespace engine
