#pragma once
// Makes the player's Sound and Vibration switches act on the whole game: sound off mutes the
// engine's audio (no clip is mixed or counted), vibration off turns its haptics off (no preset
// plays). Applied once at start-up and again whenever the settings change them. The Music switch
// is stored and shown only: the game has no music track for it to act on.

namespace engine {
class Engine;
}

namespace game {

class IPreferencesManager;

struct PlayerSwitches {
    static void Apply(engine::Engine& engine, const IPreferencesManager& preferences);
};

} // namespace game
