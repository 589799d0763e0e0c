/*
 * Picks the table entry for the stored level number, loads it with the levels that follow, and
 * then announces it. Initialize needs the pointers that Inject sets, and it may raise the stored
 * number when it skips the entries below the restart entry. SetNextLevels reads that number back,
 * so it has to run after the raise. Both load through LoadEntry, which adds the table and key to
 * any error.
 */
#include "game/flow/LevelLoaderSystem.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/signals/LevelLoadedSignal.h"

namespace game {

namespace {

// The table entry of level number `level`: the remainder truncates toward zero, as the table's
// designers count it.
std::int32_t EntryOf(std::int32_t level, std::int32_t count) {
    // With 10 entries, level 10 gives entry 10 and level 11 gives entry 1.
    return ((level - 1) % count) + 1;
}

} // namespace

void LevelLoaderSystem::Inject(engine::Injector& in) {
    _restartLevelIndex = &in.Resolve<std::int32_t>();
    _signalBus = &in.Resolve<engine::SignalBus>();
    _preferencesManager = &in.Resolve<IHyperCasualPreferencesManager>();
    _levelPathsByIndex = &in.Resolve<LevelPaths>();
    _resources = &in.GetContainer().GetEngine()->GetResources();
    if (const auto* name = in.TryResolve<std::string>(TABLE_NAME_ID)) {
        _tableName = *name;
    }
}

void LevelLoaderSystem::Initialize() {
    const auto count = static_cast<std::int32_t>(_levelPathsByIndex->Count());
    // Tested before EntryOf, which would otherwise divide by zero.
    if (count == 0) {
        throw std::runtime_error(_tableName + " has no levels");
    }
    const std::int32_t restart = *_restartLevelIndex;
    const std::int32_t stored = _preferencesManager->GetLevelIndex();
    std::int32_t entry = EntryOf(stored, count);
    // With 10 entries and restart 3, stored level 11 falls on entry 1 once the first run is over:
    // entry 3 is played and 3 + 11 - 1 = 13 is stored, which maps to entry 3 again.
    if (entry < restart && !_preferencesManager->IsFirstRun()) {
        entry = restart;
        // Held at the largest 32-bit value rather than wrapping to a negative level.
        _preferencesManager->SetLevelIndex(
            static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{restart} + stored - 1, INT32_MAX)));
    }
    _index = entry;
    _level = LoadEntry(entry);
    _levelIndex = _preferencesManager->GetLevelIndex();
    // The following levels are filled before the signal, so its handlers find the loader complete.
    SetNextLevels();
    _signalBus->Fire(LevelLoadedSignal{});
    // Claimed only once play has reached the restart entry, so the entries below it are still
    // played the first time. It comes last because the choices above ask IsFirstRun.
    if (entry >= restart) {
        _preferencesManager->ClaimFirstRun();
    }
}

void LevelLoaderSystem::SetNextLevels() {
    const auto count = static_cast<std::int32_t>(_levelPathsByIndex->Count());
    const std::int32_t restart = *_restartLevelIndex;
    // 64 bits: the levels after the largest 32-bit level number still have entries.
    std::int64_t level = _preferencesManager->GetLevelIndex();
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(NEXT_LEVEL_COUNT); ++i) {
        // No 1 is subtracted, since i = 0 already means the level after the stored one: with 10
        // entries, level 13 is followed by entry 4.
        auto entry = static_cast<std::int32_t>(((level + i) % count) + 1);
        if (entry < restart && !_preferencesManager->IsFirstRun()) {
            entry = restart;
            // Carries the skip over to the later rounds. With 10 entries, restart 3 and level 10,
            // the first round turns entry 1 into 3 and raises `level` to 12, so the rest give 4, 5
            // and 6.
            level += restart - 1;
        }
        _nextLevels[static_cast<std::size_t>(i)] = LoadEntry(entry);
    }
}

int LevelLoaderSystem::GetPlayCount() const {
    return _preferencesManager->GetPlayCount();
}

void LevelLoaderSystem::IncreasePlayCount() {
    _preferencesManager->SetPlayCount(_preferencesManager->GetPlayCount() + 1);
}

Level LevelLoaderSystem::LoadLevel(const std::string& levelPath) const {
    return Level::FromJson(_resources->LoadJson(levelPath), levelPath);
}

Level LevelLoaderSystem::LoadEntry(std::int32_t entry) const {
    std::string path;
    if (!_levelPathsByIndex->TryGetValue(entry, path)) {
        throw std::runtime_error(_tableName + " has no entry for key " + std::to_string(entry));
    }
    // Rethrown with the key, because the error from below knows only the level's path.
    try {
        return LoadLevel(path);
    } catch (const std::exception& e) {
        throw std::runtime_error(_tableName + ", key " + std::to_string(entry) + ": " + e.what());
    }
}

} // namespace game
