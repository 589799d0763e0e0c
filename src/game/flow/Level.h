#pragma once
// One level of the level table, as designer data (assets/levels/*.json):
//
//   {"breakableObjects": "BlockSets/Tower", "decoyBreakableObjects": "BlockSets/TowerDecoy",
//    "materialType": "Stone" (or its number 0..5), "earnCoinMultiplier": 5}
//
// The two template paths name object templates registered in the engine's resources; the level
// holds the paths, not the templates, so a level can be read before the templates exist.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "utils/EnumHolder.h"

namespace game {

struct Level {
    std::string breakableObjects;
    std::string decoyBreakableObjects;
    utils::EnumHolder::BreakableObjectMaterialType materialType =
        utils::EnumHolder::BreakableObjectMaterialType::Stone;
    std::int32_t earnCoinMultiplier = 5;

    // Throws std::runtime_error naming `fileName` and the field for anything missing or wrong.
    [[nodiscard]] static Level FromJson(const nlohmann::json& json, const std::string& fileName);
};

} // namespace game
