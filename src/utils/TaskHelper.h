#pragma once
// Checks on background work held as a std::shared_future.

#include <chrono>
#include <exception>
#include <future>

namespace utils {

struct TaskHelper {
    TaskHelper() = delete;

    // True when the task has finished without an exception. Never blocks: a task still running,
    // a deferred task that has not been run, or an empty future answer false.
    template <class T> [[nodiscard]] static bool IsSuccessful(const std::shared_future<T>& task) {
        if (!task.valid() || task.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return false;
        }
        // The only standard way to see a stored exception is to ask for the result; it is ready,
        // so this does not wait.
        try {
            task.get();
        } catch (...) {
            return false;
        }
        return true;
    }
};

} // namespace utils
