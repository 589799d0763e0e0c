#pragma once
// What the data directory's settings file holds, read through a store of its own, as the next
// start would read it: a test that says something is stored checks it here, not in memory.

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/storage/SettingsStore.h"
#include "game/save/FallObjectInitialState.h"
#include "game/save/FallObjectInitialStateSaver.h"
#include "game/save/PreferencesData.h"
#include "game/save/PreferencesManager.h"

namespace testing_support {

struct StoredRecords {
    bool hasPreferences = false;
    bool hasProgress = false;
    game::PreferencesData preferences;
    // A component only as a holder of the record's fields.
    std::unique_ptr<game::FallObjectInitialState> progress = std::make_unique<game::FallObjectInitialState>();
};

inline StoredRecords ReadStoredRecords(const std::filesystem::path& settingsFile) {
    StoredRecords stored;
    engine::SettingsStore store(settingsFile);
    stored.hasPreferences = store.HasKey(game::PreferencesManager::KEY);
    if (stored.hasPreferences) {
        stored.preferences = game::PreferencesData::FromJson(store.GetString(game::PreferencesManager::KEY));
    }
    stored.hasProgress = store.HasKey(game::FallObjectInitialStateSaver::KEY);
    if (stored.hasProgress) {
        stored.progress->ReadJson(store.GetString(game::FallObjectInitialStateSaver::KEY));
    }
    store.Abandon(); // a reader only
    return stored;
}

} // namespace testing_support
