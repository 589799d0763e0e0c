#include "game/managers/PlayerSwitches.h"

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Haptics.h"
#include "game/save/IPreferencesManager.h"

namespace game {

void PlayerSwitches::Apply(engine::Engine& engine, const IPreferencesManager& preferences) {
    if (auto* audio = engine.GetSystem<engine::Audio>()) {
        audio->SetMuted(!preferences.GetSound());
        audio->SetMusicOn(preferences.GetMusic());
    }
    if (auto* haptics = engine.GetSystem<engine::Haptics>()) {
        haptics->SetEnabled(preferences.GetVibration());
    }
}

} // namespace game
