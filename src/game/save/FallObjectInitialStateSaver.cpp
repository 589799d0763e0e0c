#include "game/save/FallObjectInitialStateSaver.h"

#include <iostream>
#include <stdexcept>

#include "engine/di/Container.h"
#include "game/save/BrokenRecord.h"
#include "game/save/RecordText.h"

namespace game {

void FallObjectInitialStateSaver::Inject(engine::Injector& in) {
    _store = &in.Resolve<engine::SettingsStore>();
}

void FallObjectInitialStateSaver::SaveFallObjectInitialState(
    const FallObjectInitialState& fallObjectInitialState) {
    _store->SetString(KEY, fallObjectInitialState.ToJson());
    try {
        _store->Save();
    } catch (const std::runtime_error& e) {
        // The text stays pending in the store and goes with the next commit; the game goes on.
        std::cerr << "rubbledrop: could not save the progress: " << e.what() << "\n";
    }
}

engine::SettingsStore::Transaction FallObjectInitialStateSaver::BeginTransaction() {
    return engine::SettingsStore::Transaction(*_store);
}

void FallObjectInitialStateSaver::LoadFallObjectInitialState(FallObjectInitialState& fallObjectInitialState) {
    if (!_store->HasKey(KEY)) {
        SaveFallObjectInitialState(fallObjectInitialState);
        return;
    }
    const std::string stored = _store->GetString(KEY);
    try {
        fallObjectInitialState.ReadJson(stored);
        // Checked against the ranges as the designer files are: a huge ball count would stall
        // the level load, an income multiplier below 1 would make a win cost coins.
        if (const auto fixes = fallObjectInitialState.KeepInRanges(); !fixes.empty()) {
            KeepOutOfRangeRecord(*_store, KEY, stored, fixes);
            SaveFallObjectInitialState(fallObjectInitialState);
        }
    } catch (const RecordError& e) {
        KeepBrokenRecord(*_store, KEY, stored, e.what());
        SaveFallObjectInitialState(fallObjectInitialState);
    }
}

} // namespace game
