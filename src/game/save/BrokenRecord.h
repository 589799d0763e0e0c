#pragma once
// What a stored record does with a text it cannot read: keep it aside so nothing is lost.

#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
}

namespace game {

// Copies an unreadable record's text under a free backup key next to it ("<key>.broken", then
// "<key>.broken.2", ...), so that no earlier backup is ever overwritten, and says so in one line
// on standard error. Returns the backup key. The caller then falls back to first-run values.
std::string KeepBrokenRecord(engine::SettingsStore& store, const std::string& key, const std::string& text,
                             std::string_view reason);

} // namespace game
