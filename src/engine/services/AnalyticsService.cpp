/*
 * Turns each call into one JSON line and appends it to the event log at once, keeping no state
 * between calls; the shared Line helper starts every line with the service, event and level
 * fields.
 */
#include "engine/services/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include "engine/services/EventLog.h"

namespace engine {

namespace {

nlohmann::ordered_json Line(std::string_view event, int level) {
    nlohmann::ordered_json line;
    line["service"] = "analytics";
    line["event"] = event;
    line["level"] = level;
    return line;
}

} // namespace

void AnalyticsService::LevelStarted(int level) {
    _log->Append(Line("level_started", level));
}
void AnalyticsService::LevelCompleted(int level) {
    _log->Append(Line("level_completed", level));
}
void AnalyticsService::LevelFailed(int level) {
    _log->Append(Line("level_failed", level));
}

void AnalyticsService::CustomEvent(std::string_view name, int level) {
    // The event field stays "custom", so a name such as "level_failed" cannot be mistaken for the
    // built-in event.
    auto line = Line("custom", level);
    line["name"] = name;
    _log->Append(line);
}

void AnalyticsService::Transaction(std::string_view type, int level, std::int64_t amount,
                                   std::int64_t finalAmount, std::string_view source) {
    auto line = Line("transaction", level);
    line["type"] = type;
    line["amount"] = amount;
    line["finalAmount"] = finalAmount;
    line["source"] = source;
    _log->Append(line);
}

} // namespace engine
