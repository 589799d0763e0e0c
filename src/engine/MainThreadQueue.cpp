/*
 * Producers and the drain share one vector under a mutex, held only to push, swap or test it,
 * never while an action runs.
 */
#include "engine/MainThreadQueue.h"

#include <utility>

namespace engine {

void MainThreadQueue::Enqueue(std::function<void()> action) {
    std::lock_guard lock(_mutex);
    _actions.push_back(std::move(action));
}

void MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        // Swapping lets a running action call Enqueue without deadlocking.
        batch.swap(_actions);
    }
    for (auto& action : batch) {
        if (action) {
            action();
        }
    }
}

bool MainThreadQueue::IsEmpty() const {
    std::lock_guard lock(_mutex);
    return _actions.empty();
}

} // namespace engine
