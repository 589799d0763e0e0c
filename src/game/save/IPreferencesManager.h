#pragma once

namespace game {

// The preferences as the settings popup sees them: the three switches, saving and resetting.
// Every setter writes the record to the settings store at once.
class IPreferencesManager {
public:
    virtual ~IPreferencesManager() = default;
    virtual void Save() = 0;
    // Back to the first-run record, written at once.
    virtual void Reset() = 0;
    [[nodiscard]] virtual bool GetMusic() const = 0;
    virtual void SetMusic(bool value) = 0;
    [[nodiscard]] virtual bool GetSound() const = 0;
    virtual void SetSound(bool value) = 0;
    [[nodiscard]] virtual bool GetVibration() const = 0;
    virtual void SetVibration(bool value) = 0;
};

} // namespace game
