#pragma once
// Work handed to the main thread from any thread. The engine drains the queue once per frame, on
// the main thread, running actions in the order they were queued; an action queued while the
// queue drains runs in a later frame.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Enqueue(std::function<void()> action);
    // Main thread only: runs what was queued before the call.
    void RunPending();
    [[nodiscard]] bool IsEmpty() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _actions;
};

} // namespace engine
