#pragma once
// Chooses the level of the game scene from the stored level number, loads it and the four that
// follow in play order, and announces LevelLoadedSignal. Made anew with every scene load; what it
// keeps between levels is in the preferences (LevelIndex, PlayCount and the first-run flag).
//
// The level number L maps to table entry ((L - 1) mod N) + 1. Once the first run is over, every
// repetition of the table starts at the restart entry R: entries below R are skipped and counted
// as played, by storing the level number raised by R - 1.

#include <array>
#include <cstdint>
#include <string>

#include "engine/di/Lifecycle.h"
#include "game/flow/Level.h"
#include "utils/SerializableDictionary.h"

namespace engine {
class Injector;
class Resources;
class SignalBus;
} // namespace engine

namespace game {

class IHyperCasualPreferencesManager;

class LevelLoaderSystem : public engine::IInitializable {
public:
    using LevelPaths = utils::SerializableDictionary<std::int32_t, std::string>;
    static constexpr std::size_t NEXT_LEVEL_COUNT = 4;
    // The id of the optional text that names the table in error messages.
    static constexpr const char* TABLE_NAME_ID = "LevelTableName";

    LevelLoaderSystem() = default;
    LevelLoaderSystem(const LevelLoaderSystem&) = delete;
    LevelLoaderSystem& operator=(const LevelLoaderSystem&) = delete;

    void Inject(engine::Injector& in);

    // Chooses and loads the level, then fires LevelLoadedSignal (its handler runs to its end
    // first). Throws std::runtime_error naming the table and the key when the table is empty, has
    // no entry for a key it needs, or the entry's path holds no readable level.
    void Initialize() override;

    [[nodiscard]] int GetPlayCount() const;
    void IncreasePlayCount();
    // The level asset at `levelPath` (a JSON asset path such as "levels/level01.json").
    [[nodiscard]] Level LoadLevel(const std::string& levelPath) const;

    [[nodiscard]] std::int32_t GetIndex() const { return _index; }           // the table entry played
    [[nodiscard]] std::int32_t GetLevelIndex() const { return _levelIndex; } // the number shown
    [[nodiscard]] const Level& GetLevel() const { return _level; }
    [[nodiscard]] const std::array<Level, NEXT_LEVEL_COUNT>& GetNextLevels() const { return _nextLevels; }

private:
    void SetNextLevels();
    [[nodiscard]] Level LoadEntry(std::int32_t entry) const;

    std::int32_t _index = 0;
    std::int32_t _levelIndex = 0;
    Level _level;
    std::array<Level, NEXT_LEVEL_COUNT> _nextLevels;

    const std::int32_t* _restartLevelIndex = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    IHyperCasualPreferencesManager* _preferencesManager = nullptr;
    const LevelPaths* _levelPathsByIndex = nullptr;
    engine::Resources* _resources = nullptr;
    std::string _tableName = "the level table";
};

} // namespace game
