/*
 * Records named app events in the event log once initialization has completed through the
 * main-thread queue.
 */
#include "engine/services/AppEventsService.h"

#include <nlohmann/json.hpp>

#include "engine/MainThreadQueue.h"
#include "engine/services/EventLog.h"

namespace engine {

namespace {

nlohmann::ordered_json Line(std::string_view event) {
    nlohmann::ordered_json line;
    line["service"] = "app_events";
    line["event"] = event;
    return line;
}

} // namespace

void AppEventsService::Init(std::function<void()> onInitComplete) {
    if (!_initStarted) {
        _initStarted = true;
        _log->Append(Line("init"));
    }
    // Held weakly, since the service may be destroyed before the queued step runs. A repeated Init
    // adds no line but still queues its callback.
    std::weak_ptr<bool> initialized = _initialized;
    _mainThread->Enqueue([initialized, onInitComplete = std::move(onInitComplete)] {
        const auto flag = initialized.lock();
        if (!flag) {
            return; // the service is gone; so is whoever waited for it
        }
        *flag = true;
        if (onInitComplete) {
            onInitComplete();
        }
    });
}

void AppEventsService::LogAppEvent(std::string_view name) {
    // Events logged before that step has run are dropped, not kept for later.
    if (!*_initialized) {
        return;
    }
    auto line = Line("app_event");
    line["name"] = name;
    _log->Append(line);
}

} // namespace engine
