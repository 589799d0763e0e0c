#include "game/save/BrokenRecord.h"

#include <iostream>

#include "engine/storage/SettingsStore.h"

namespace game {

std::string KeepBrokenRecord(engine::SettingsStore& store, const std::string& key, const std::string& text,
                             std::string_view reason) {
    std::string backupKey = key + ".broken";
    for (int n = 2; store.HasKey(backupKey); ++n) {
        backupKey = key + ".broken." + std::to_string(n);
    }
    store.SetString(backupKey, text);
    std::cerr << "rubbledrop: the stored \"" << key << "\" could not be read (" << reason
              << "); kept it under \"" << backupKey << "\" and started from first-run values\n";
    return backupKey;
}

} // namespace game
