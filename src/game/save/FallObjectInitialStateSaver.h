#pragma once
// Stores the progress component under "fallObjectInitialState" and reads it back. It keeps no
// state besides the settings store it writes to. Saving commits at once (inside a transaction,
// with the transaction's commit), so no change of the record waits for another record's write.
//
// One player action that changes both records (a purchase: the coins in the preferences, the
// upgrade here) runs inside BeginTransaction's scope, so that a killed process never keeps the
// payment without the upgrade or the upgrade without the payment:
//
//     auto transaction = saver.BeginTransaction();
//     preferences.IncreaseCoins(-price);
//     state.fakeMass += 1.0f;
//     saver.SaveFallObjectInitialState(state);
//     transaction.Commit(); // both records, one commit; throws as Save does (leaving the
//                           // scope commits as well and only reports a failure)

#include "engine/storage/SettingsStore.h"
#include "game/save/FallObjectInitialState.h"

namespace engine {
class Injector;
} // namespace engine

namespace game {

class FallObjectInitialStateSaver {
public:
    static constexpr const char* KEY = "fallObjectInitialState";

    FallObjectInitialStateSaver() = default; // for the container, which then calls Inject
    explicit FallObjectInitialStateSaver(engine::SettingsStore& store) : _store(&store) {}

    void Inject(engine::Injector& in);

    void SaveFallObjectInitialState(const FallObjectInitialState& fallObjectInitialState);
    // Reads the stored text into the component; with no stored text, saves the component's
    // current values instead. A text it cannot read is kept under a backup key, the component
    // keeps its values, and those are saved in its place.
    void LoadFallObjectInitialState(FallObjectInitialState& fallObjectInitialState);

    // A transaction on the store both records live in: every write of the preferences and of
    // this record until its Commit (or the end of its scope) goes to the file in one commit.
    [[nodiscard]] engine::SettingsStore::Transaction BeginTransaction();

private:
    engine::SettingsStore* _store = nullptr;
};

} // namespace game
