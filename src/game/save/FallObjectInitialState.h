#pragma once
// The player's game progress besides the preferences: upgrades, balls, skins and the mass table.
// A component of the game scene, made anew with every load; its fields are read and written
// directly by the game's handlers, and FallObjectInitialStateSaver stores it under
// "fallObjectInitialState". The initial values below are the first-run values.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "game/save/AdWatchedLegendaryProductData.h"
#include "game/save/HasProductSaveData.h"

namespace game {

class FallObjectInitialState : public engine::Component {
public:
    float fakeMass = 1.0f; // mass shown to the player; base of the mass table
    float speed = 0.0f;    // level of the speed upgrade
    std::int32_t currentBreakableObject = 1;
    float currentIncomeMultiplier = 1.0f; // multiplies the coins of a level's end
    std::int32_t currentIncomeCostIndex = 0;
    std::int32_t ballCount = 2; // balls for the coming level
    float maxMassForBreakFromLastBreakableObject = 0.0f;
    bool setMassForBreakableObject = true; // renew the mass table for the coming level
    std::vector<float> massForBreakFromLastBreakableObjectList;
    std::int32_t materialIndex = 0;      // colour theme of the level
    std::int32_t nextFallObjectSkin = 1; // index of the skin being collected
    std::int32_t lastEarnedFallObjectSkin = 0;
    std::int32_t usedFallObjectSkinIndex = 0; // product id of the ball in use
    float progressNewFallObjectSkin = 0.0f;   // 0 to 1
    std::vector<HasProductSaveData> hasProductSaveDataList{HasProductSaveData{0}};
    std::vector<AdWatchedLegendaryProductData> adWatchedProductDataList{AdWatchedLegendaryProductData{0, 1}};

    // The stored form: the sixteen keys in declaration order, no whitespace, floats in their
    // shortest exact form.
    [[nodiscard]] std::string ToJson() const;
    // Overwrites every field whose key is present (a list as a whole); absent keys keep the
    // current values, unknown keys are ignored. Throws RecordError, changing nothing, when the
    // text is not an object of this shape.
    void ReadJson(std::string_view text);

    // Ranges of the stored fields: wide enough for any play, narrow enough that nothing the game
    // works out from them (coins, masses, a level's balls) overflows or takes long.
    static constexpr float MAX_UPGRADE = 100000.0f;         // fakeMass, speed
    static constexpr float MAX_INCOME_MULTIPLIER = 1000.0f; // from 1, +0.1 an upgrade
    static constexpr float MAX_MASS = 10000000.0f;          // the mass table's values
    static constexpr std::int32_t MAX_COUNT = 1000000;      // counters, indexes and catalogue ids
    static constexpr std::int32_t MAX_BALL_COUNT = 100;     // balls for a level (from 1)
    static constexpr std::int32_t MAX_ADS_WATCHED = 1000;
    static constexpr std::size_t MAX_LIST = 10000; // entries of each list
    // Clamps every field into its range, cuts lists to MAX_LIST and drops list entries whose id
    // is no catalogue id (an owned-balls list left empty takes its first-run value); returns a
    // note per field it changed, naming it with the stored and the new value.
    [[nodiscard]] std::vector<std::string> KeepInRanges();
};

} // namespace game
