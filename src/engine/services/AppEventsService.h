#pragma once
// The local app-events service of the social network: set-up, then named app events, each one
// line of the event log with "service":"app_events". Like the real service, set-up completes
// later: Init queues the completion on the main-thread queue, so it runs during the next frame.
// Events logged before then are dropped.

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class EventLog;
class MainThreadQueue;

class AppEventsService {
public:
    AppEventsService(EventLog& log, MainThreadQueue& mainThread) : _log(&log), _mainThread(&mainThread) {}

    // Starts the set-up; `onInitComplete` (may be empty) runs on the main thread once it is done.
    // A second call while or after setting up only adds its callback.
    void Init(std::function<void()> onInitComplete);
    [[nodiscard]] bool IsInitialized() const { return *_initialized; }
    // "event":"app_event" with "name"; only once set up.
    void LogAppEvent(std::string_view name);

private:
    EventLog* _log;
    MainThreadQueue* _mainThread;
    bool _initStarted = false;
    // Shared with the queued completion, which may run after this service is gone.
    std::shared_ptr<bool> _initialized = std::make_shared<bool>(false);
};

} // namespace engine
