#pragma once
// Builds the game scene "Game" for one level: the scene root with its two installers, the level
// table, the camera rig (the real camera and the start and finish virtual cameras), the light,
// sky, floor and fog with its two markers, the markers of the next levels' previews, the two
// canvases with the views and the shop (with its showroom and camera), the popup-path table, and
// the gameplay components, each bound in the scene's container. The level itself is chosen and
// set up when the container initialises.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "utils/SerializableDictionary.h"

namespace engine {
class Container;
class Scene;
} // namespace engine

namespace game {

// The level table: entry number (1 to N) to the asset path of its level, and the entry at which
// every repetition of the table after the first begins.
struct LevelTable {
    static constexpr const char* DEFAULT_FILE = "levels/table.json";
    // Level numbers (the table's keys and its restart level) run from 1 to this.
    static constexpr std::int32_t MAX_LEVEL_NUMBER = 1000000;

    utils::SerializableDictionary<std::int32_t, std::string> levelPathsByIndex;
    std::int32_t restartLevelIndex = 2;
    std::string name = "the level table"; // names the table in error messages

    // {"restartLevelIndex": 2, "levelPathsByIndex": [{"_key": 1, "_value": "levels/level01.json"}, ...]}.
    // Throws std::runtime_error naming `fileName` and the field when a field is missing or wrong.
    [[nodiscard]] static LevelTable FromJson(const nlohmann::json& json, const std::string& fileName);
};

struct GameSceneSettings {
    std::string levelTableFile = LevelTable::DEFAULT_FILE; // an asset path
    std::optional<LevelTable> levelTable;                  // used instead of the file when given
};

// Popup names and the template paths the popup-path table gives them.
struct GamePopupPaths {
    static constexpr const char* SETTINGS = "SettingsPopupView";
    static constexpr const char* LEVEL_FINISHED = "LevelFinishedPopupView";
    static constexpr const char* LEVEL_FINISHED_PATH = "Popups/LevelFinishedPopupView";
    static constexpr const char* LEVEL_FAILED = "LevelFailedPopupView";
    static constexpr const char* DAILY_REWARD = "DailyRewardPopupView";
};

// Throws std::runtime_error naming the file of a level table, ball catalogue, skin list or shop
// list it cannot read.
void BuildGameScene(engine::Scene& scene, engine::Container& container,
                    const GameSceneSettings& settings = {});
[[nodiscard]] std::function<void(engine::Scene&, engine::Container&)>
MakeGameSceneBuilder(GameSceneSettings settings = {});

} // namespace game
