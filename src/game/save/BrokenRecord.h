#pragma once
// What a stored record does with a text it cannot read: keep it aside so nothing is lost.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SettingsStore;
}

namespace game {

// How many backups of one record are kept; older ones are dropped as newer ones come.
constexpr std::size_t KEPT_BACKUPS = 10;

// Copies an unreadable record's text under a new backup key next to it ("<key>.broken", then
// "<key>.broken.2", ... one above the highest there is), so that no backup is ever overwritten,
// drops the oldest backups beyond the newest KEPT_BACKUPS, and says both in one line on standard
// error. Returns the backup key. The caller then falls back to first-run values.
std::string KeepBrokenRecord(engine::SettingsStore& store, const std::string& key, const std::string& text,
                             std::string_view reason);

// The same for a record that read but held values out of their ranges, which the caller has
// clamped or reset (each of `fixes` names a field, its stored value and the one it took). The
// original text is kept under the next backup key, and one line names the record and the fields.
std::string KeepOutOfRangeRecord(engine::SettingsStore& store, const std::string& key,
                                 const std::string& text, const std::vector<std::string>& fixes);

} // namespace game
