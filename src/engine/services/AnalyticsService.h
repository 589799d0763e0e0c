#pragma once
// The local analytics service: level progress, custom events and currency transactions, each one
// line of the event log with "service":"analytics". Fire-and-forget, main thread only.

#include <cstdint>
#include <string_view>

namespace engine {

class EventLog;

class AnalyticsService {
public:
    explicit AnalyticsService(EventLog& log) : _log(&log) {}

    void LevelStarted(int level);   // "event":"level_started"
    void LevelCompleted(int level); // "event":"level_completed"
    void LevelFailed(int level);    // "event":"level_failed"
    // "event":"custom" with "name"
    void CustomEvent(std::string_view name, int level);
    // "event":"transaction" with "type", "amount", "finalAmount" and "source"
    void Transaction(std::string_view type, int level, std::int64_t amount, std::int64_t finalAmount,
                     std::string_view source);

private:
    EventLog* _log;
};

} // namespace engine
