#pragma once
// Stores the progress component under "fallObjectInitialState" and reads it back. It keeps no
// state besides the settings store it writes to. Saving does not flush the store: the text reaches
// the file with the store's next Save (the preferences save on nearly every change).

#include "game/save/FallObjectInitialState.h"

namespace engine {
class Injector;
class SettingsStore;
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

private:
    engine::SettingsStore* _store = nullptr;
};

} // namespace game
