/*
 * Turns each tracked event into one log line; the ordered object keeps service, event and token in
 * that sequence.
 */
#include "engine/services/AttributionService.h"

#include <nlohmann/json.hpp>

#include "engine/services/EventLog.h"

namespace engine {

void AttributionService::TrackEvent(const AttributionEvent& event) {
    nlohmann::ordered_json line;
    line["service"] = "attribution";
    line["event"] = "track";
    line["token"] = event.token;
    _log->Append(line);
}

} // namespace engine
