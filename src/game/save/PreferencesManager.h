#pragma once
// The one owner of the preferences record for the whole run. Built by the project container:
// on injection it reads "PreferencesData" from the settings store (first-run values when there is
// none) and writes it straight back in canonical form. A stored text it cannot read is kept under
// a backup key (see KeepBrokenRecord) and the record starts from first-run values; a stored level
// below 1, or a negative play count or balance, is read as 1 or 0, as the setters would. Every change
// of the record is written when it is made; inside a SettingsStore::Transaction the writes wait
// for its commit, and a transaction left by an exception takes the record in memory back with
// the store's.
// Main thread only.

#include <memory>

#include "engine/di/Lifecycle.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/save/IPreferencesManager.h"
#include "game/save/PreferencesData.h"

namespace engine {
class Injector;
class SettingsStore;
} // namespace engine

namespace game {

class PreferencesManager : public IPreferencesManager, public IHyperCasualPreferencesManager {
public:
    using Interfaces = engine::Interfaces<IPreferencesManager, IHyperCasualPreferencesManager>;
    static constexpr const char* KEY = "PreferencesData";
    static constexpr int MIN_LEVEL_INDEX = 1; // the first level's number

    PreferencesManager() = default; // for the container, which then calls Inject
    // Loads from `store` at once; the store must outlive the manager.
    explicit PreferencesManager(engine::SettingsStore& store);
    PreferencesManager(const PreferencesManager&) = delete;
    PreferencesManager& operator=(const PreferencesManager&) = delete;

    void Inject(engine::Injector& in);

    // -- IPreferencesManager
    void Save() override;
    void Reset() override;
    [[nodiscard]] bool GetMusic() const override { return _data.Music; }
    void SetMusic(bool value) override;
    [[nodiscard]] bool GetSound() const override { return _data.Sound; }
    void SetSound(bool value) override;
    [[nodiscard]] bool GetVibration() const override { return _data.Vibration; }
    void SetVibration(bool value) override;

    // -- IHyperCasualPreferencesManager
    [[nodiscard]] int GetLevelIndex() const override { return _data.LevelIndex; }
    void SetLevelIndex(int value) override;
    [[nodiscard]] int GetPlayCount() const override { return _data.PlayCount; }
    void SetPlayCount(int value) override;
    [[nodiscard]] int GetCoins() const override { return _data.Coins; }
    // Saturates at the 32-bit range rather than wrapping.
    void IncreaseCoins(int coins) override;
    void SetIsFirstRun(bool value) override;
    [[nodiscard]] bool IsFirstRun() const override { return _data.IsFirstRun; }
    void SetIsShowRatePopup(bool value) override;
    [[nodiscard]] bool IsShowRatePopup() const override { return _data.IsShowRatePopup; }
    void ClaimFirstRun() override;
    [[nodiscard]] int GetDailyRewardDay() const override { return _data.DailyRewardDay; }
    [[nodiscard]] int GetDailyRewardStreak() const override { return _data.DailyRewardStreak; }
    void CreditDailyReward(int day, int streak, int coins) override;
    [[nodiscard]] int GetAdTimeIndex() const override { return _data.AdTimeIndex; }
    void SetAdTimeIndex(int value) override;
    [[nodiscard]] int GetLevelFailCounter() const override { return _data.LevelFailCounter; }
    void SetLevelFailCounter(int value) override;

    [[nodiscard]] const PreferencesData& GetData() const { return _data; }

private:
    void Load();
    void ListenForRollbacks();

    // Held by the store's rollback listener, which does nothing once the manager is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    engine::SettingsStore* _store = nullptr;
    PreferencesData _data;
};

} // namespace game
