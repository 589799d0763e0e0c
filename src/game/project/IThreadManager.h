#pragma once

#include <functional>

namespace game {

// Work for the main thread, from any thread: actions run during a later frame, in the order queued.
class IThreadManager {
public:
    virtual ~IThreadManager() = default;
    virtual void Enqueue(std::function<void()> action) = 0;
};

} // namespace game
