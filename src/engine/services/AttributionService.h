#pragma once
// The local attribution service: tracked events, each one line of the event log with
// "service":"attribution", "event":"track" and the event's "token". Main thread only.

#include <string>
#include <string_view>

namespace engine {

class EventLog;

// An attribution event, made from the token the attribution dashboard gave it.
struct AttributionEvent {
    std::string token;
};

class AttributionService {
public:
    explicit AttributionService(EventLog& log) : _log(&log) {}

    void TrackEvent(const AttributionEvent& event);

private:
    EventLog* _log;
};

} // namespace engine
