#include "game/save/BrokenRecord.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <utility>
#include <vector>

#include "engine/storage/SettingsStore.h"

namespace game {

namespace {

// The number of a backup key: 1 for "<key>.broken", n for "<key>.broken.n"; 0 for a key of
// another form, which is left alone.
long BackupNumber(std::string_view backupKey, std::string_view base) {
    if (backupKey == base) {
        return 1;
    }
    if (backupKey.size() <= base.size() + 1 || backupKey[base.size()] != '.') {
        return 0;
    }
    const std::string_view digits = backupKey.substr(base.size() + 1);
    long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size() && number >= 2 ? number : 0;
}

// Stores `text` under the next backup key and drops the oldest backups beyond KEPT_BACKUPS.
// Returns the backup key; `dropped` gets what the line says about the dropped ones.
std::string StoreBackup(engine::SettingsStore& store, const std::string& key, const std::string& text,
                        std::string& dropped) {
    const std::string base = key + ".broken";
    std::vector<std::pair<long, std::string>> backups;
    for (std::string& existing : store.GetKeysStartingWith(base)) {
        if (const long number = BackupNumber(existing, base); number > 0) {
            backups.emplace_back(number, std::move(existing));
        }
    }
    std::sort(backups.begin(), backups.end());
    // Numbers only grow, so the newest backup always has the highest one.
    const long next = backups.empty() ? 1 : backups.back().first + 1;
    const std::string backupKey = next == 1 ? base : base + "." + std::to_string(next);
    store.SetString(backupKey, text);

    // A record broken again at every start would otherwise fill the store without end.
    const std::size_t dropCount =
        backups.size() >= KEPT_BACKUPS ? backups.size() + 1 - KEPT_BACKUPS : std::size_t{0};
    for (std::size_t i = 0; i < dropCount; ++i) {
        store.DeleteKey(backups[i].second);
    }
    if (dropCount == 1) {
        dropped = "; dropped the oldest backup \"" + backups.front().second + "\" to keep the newest " +
                  std::to_string(KEPT_BACKUPS);
    } else if (dropCount > 1) {
        dropped = "; dropped the " + std::to_string(dropCount) + " oldest backups (\"" +
                  backups.front().second + "\" to \"" + backups[dropCount - 1].second +
                  "\") to keep the newest " + std::to_string(KEPT_BACKUPS);
    }
    return backupKey;
}

} // namespace

std::string KeepBrokenRecord(engine::SettingsStore& store, const std::string& key, const std::string& text,
                             std::string_view reason) {
    std::string dropped;
    const std::string backupKey = StoreBackup(store, key, text, dropped);
    std::cerr << "rubbledrop: the stored \"" << key << "\" could not be read (" << reason
              << "); kept it under \"" << backupKey << "\" and started from first-run values" << dropped
              << "\n";
    return backupKey;
}

std::string KeepOutOfRangeRecord(engine::SettingsStore& store, const std::string& key,
                                 const std::string& text, const std::vector<std::string>& fixes) {
    std::string dropped;
    const std::string backupKey = StoreBackup(store, key, text, dropped);
    std::cerr << "rubbledrop: the stored \"" << key << "\" held values out of range (";
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        std::cerr << (i > 0 ? "; " : "") << fixes[i];
    }
    std::cerr << "); kept the original text under \"" << backupKey << "\"" << dropped << "\n";
    return backupKey;
}

} // namespace game
