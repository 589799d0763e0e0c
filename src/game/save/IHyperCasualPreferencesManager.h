#pragma once

namespace game {

// The preferences as the game sees them: level number, coins and counters. Getters read memory
// only. Every setter writes the record to the settings store at once (a clean exit saves nothing
// more), or with the commit of the store transaction it runs in.
class IHyperCasualPreferencesManager {
public:
    virtual ~IHyperCasualPreferencesManager() = default;
    [[nodiscard]] virtual int GetLevelIndex() const = 0;
    virtual void SetLevelIndex(int value) = 0; // clamped to 1 and up, as a stored value is read
    [[nodiscard]] virtual int GetPlayCount() const = 0;
    virtual void SetPlayCount(int value) = 0; // clamped to 0 and up
    [[nodiscard]] virtual int GetCoins() const = 0;
    // Adds `coins` (negative spends; no floor, so callers check the balance first).
    virtual void IncreaseCoins(int coins) = 0;
    virtual void SetIsFirstRun(bool value) = 0;
    [[nodiscard]] virtual bool IsFirstRun() const = 0;
    virtual void SetIsShowRatePopup(bool value) = 0;
    [[nodiscard]] virtual bool IsShowRatePopup() const = 0;
    virtual void ClaimFirstRun() = 0; // IsFirstRun becomes false
    // The day and the cycle day of the last daily reward (0 and 0 before the first).
    [[nodiscard]] virtual int GetDailyRewardDay() const = 0;
    [[nodiscard]] virtual int GetDailyRewardStreak() const = 0;
    // Credits `coins` and stamps the reward's day and cycle day, in one write of the record, so a
    // reward is either credited and stamped or neither.
    virtual void CreditDailyReward(int day, int streak, int coins) = 0;
    [[nodiscard]] virtual int GetAdTimeIndex() const = 0;
    virtual void SetAdTimeIndex(int value) = 0;
    [[nodiscard]] virtual int GetLevelFailCounter() const = 0;
    virtual void SetLevelFailCounter(int value) = 0;
};

} // namespace game
