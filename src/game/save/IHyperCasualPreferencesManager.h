#pragma once

namespace game {

// The preferences as the game sees them: level number, coins and counters. Getters read memory
// only. Setters write the record to the settings store at once, except the two flag setters and
// ClaimFirstRun, whose change reaches the store with the next write.
class IHyperCasualPreferencesManager {
public:
    virtual ~IHyperCasualPreferencesManager() = default;
    [[nodiscard]] virtual int GetLevelIndex() const = 0;
    virtual void SetLevelIndex(int value) = 0; // clamped to 0 and up
    [[nodiscard]] virtual int GetPlayCount() const = 0;
    virtual void SetPlayCount(int value) = 0; // clamped to 0 and up
    [[nodiscard]] virtual int GetCoins() const = 0;
    // Adds `coins` (negative spends; no floor, so callers check the balance first).
    virtual void IncreaseCoins(int coins) = 0;
    virtual void SetIsFirstRun(bool value) = 0; // memory only
    [[nodiscard]] virtual bool IsFirstRun() const = 0;
    virtual void SetIsShowRatePopup(bool value) = 0; // memory only
    [[nodiscard]] virtual bool IsShowRatePopup() const = 0;
    virtual void ClaimFirstRun() = 0; // IsFirstRun becomes false, memory only
    [[nodiscard]] virtual int GetAdTimeIndex() const = 0;
    virtual void SetAdTimeIndex(int value) = 0;
    [[nodiscard]] virtual int GetLevelFailCounter() const = 0;
    virtual void SetLevelFailCounter(int value) = 0;
};

} // namespace game
