#pragma once
// Makes the player's switches act on the whole game: sound off mutes the engine's audio (no clip
// is mixed or counted), music off stops the music loop (the effects play on), vibration off turns
// its haptics off (no preset plays). Applied once at start-up and again whenever the settings
// change them.

namespace engine {
class Engine;
}

namespace game {

class IPreferencesManager;

struct PlayerSwitches {
    static void Apply(engine::Engine& engine, const IPreferencesManager& preferences);
};

} // namespace game
