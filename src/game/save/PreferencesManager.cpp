#include "game/save/PreferencesManager.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <stdexcept>

#include "engine/di/Container.h"
#include "engine/storage/SettingsStore.h"
#include "game/save/BrokenRecord.h"
#include "game/save/RecordText.h"

namespace game {

PreferencesManager::PreferencesManager(engine::SettingsStore& store) : _store(&store) {
    Load();
    ListenForRollbacks();
}

void PreferencesManager::Inject(engine::Injector& in) {
    _store = &in.Resolve<engine::SettingsStore>();
    Load();
    ListenForRollbacks();
}

void PreferencesManager::ListenForRollbacks() {
    std::weak_ptr<bool> alive = _alive;
    _store->AddRollbackListener([this, alive] {
        if (alive.expired()) {
            return;
        }
        // The store holds the record as it was before the action; the loaded text is canonical.
        try {
            _data = PreferencesData::FromJson(_store->GetString(KEY, PreferencesData{}.ToJson()));
        } catch (const RecordError& e) {
            std::cerr << "rubbledrop: the preferences could not be read again: " << e.what() << "\n";
        }
    });
}

void PreferencesManager::Load() {
    const std::string firstRun = PreferencesData{}.ToJson();
    const std::string stored = _store->GetString(KEY, firstRun);
    try {
        _data = PreferencesData::FromJson(stored);
        // Every field is checked against its range, as the designer files are: a level below 1
        // would index before the level table, a negative balance would be spent, a counter at the
        // 32-bit end would overflow at the next level.
        if (const auto fixes = _data.KeepInRanges(); !fixes.empty()) {
            KeepOutOfRangeRecord(*_store, KEY, stored, fixes);
        }
    } catch (const RecordError& e) {
        KeepBrokenRecord(*_store, KEY, stored, e.what());
        _data = PreferencesData{};
    }
    Save();
}

void PreferencesManager::Save() {
    _store->SetString(KEY, _data.ToJson());
    try {
        _store->Save();
    } catch (const std::runtime_error&) {
        // The change stays pending in the store and goes with the next write; the game goes on.
        // The store keeps the failure, which the game's notice and a headless run's last line say.
    }
}

void PreferencesManager::Reset() {
    _data = PreferencesData{};
    Save();
}

void PreferencesManager::SetMusic(bool value) {
    _data.Music = value;
    Save();
}

void PreferencesManager::SetSound(bool value) {
    _data.Sound = value;
    Save();
}

void PreferencesManager::SetVibration(bool value) {
    _data.Vibration = value;
    Save();
}

void PreferencesManager::SetLevelIndex(int value) {
    _data.LevelIndex = std::max(value, MIN_LEVEL_INDEX);
    Save();
}

void PreferencesManager::SetPlayCount(int value) {
    _data.PlayCount = std::max(value, 0);
    Save();
}

namespace {

std::int32_t SaturatedSum(std::int32_t balance, int coins) {
    const std::int64_t sum = std::int64_t{balance} + coins;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void PreferencesManager::IncreaseCoins(int coins) {
    _data.Coins = SaturatedSum(_data.Coins, coins);
    Save();
}

void PreferencesManager::CreditDailyReward(int day, int streak, int coins) {
    _data.Coins = SaturatedSum(_data.Coins, coins);
    _data.DailyRewardDay = day;
    _data.DailyRewardStreak = streak;
    Save();
}

void PreferencesManager::SetIsFirstRun(bool value) {
    _data.IsFirstRun = value;
    Save();
}

void PreferencesManager::SetIsShowRatePopup(bool value) {
    _data.IsShowRatePopup = value;
    Save();
}

void PreferencesManager::ClaimFirstRun() {
    _data.IsFirstRun = false;
    Save();
}

void PreferencesManager::SetAdTimeIndex(int value) {
    _data.AdTimeIndex = value;
    Save();
}

void PreferencesManager::SetLevelFailCounter(int value) {
    _data.LevelFailCounter = value;
    Save();
}

} // namespace game
