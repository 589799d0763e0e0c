/*
 * Turns the parsed JSON of one level into a Level, checking it field by field. FromJson first
 * makes sure that it has an object, then passes it to one reader per field; these fetch their
 * value through Need and reject a bad one with an error that starts with the file name. The first
 * problem found ends the reading, so a caller gets a complete Level or an exception.
 */
#include "game/flow/Level.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/JsonReading.h"

namespace game {

namespace {

using MaterialType = utils::EnumHolder::BreakableObjectMaterialType;

// The names a level file may give its material, in the enumeration's order.
constexpr std::array<std::string_view, 6> MATERIAL_NAMES{"Stone",  "Marble", "Iron",
                                                         "Bronze", "Gold",   "Platinum"};

constexpr std::int32_t MAX_COIN_MULTIPLIER = 1000000;

[[noreturn]] void Fail(const std::string& fileName, const char* field, const std::string& problem) {
    throw std::runtime_error(fileName + ": field \"" + field + "\" " + problem);
}

// The reference points into `json`, which must outlive its use. A field holding null counts as
// present here and is left to the caller's type check.
const nlohmann::json& Need(const nlohmann::json& json, const char* field, const std::string& fileName) {
    if (!json.contains(field)) {
        Fail(fileName, field, "is missing");
    }
    return json.at(field);
}

std::string TemplatePath(const nlohmann::json& json, const char* field, const std::string& fileName) {
    const nlohmann::json& value = Need(json, field, fileName);
    // The type is tested first because get<std::string> on another type throws the JSON library's
    // own error, which names neither the file nor the field.
    if (!value.is_string() || value.get<std::string>().empty()) {
        Fail(fileName, field, "must be a non-empty template path");
    }
    return value.get<std::string>();
}

MaterialType Material(const nlohmann::json& json, const std::string& fileName) {
    const char* field = "materialType";
    const nlohmann::json& value = Need(json, field, fileName);
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        for (std::size_t i = 0; i < MATERIAL_NAMES.size(); ++i) {
            // The position found becomes the enumerator, so "Iron" at index 2 gives the value 2.
            // The comparison is exact: "iron" is refused.
            if (name == MATERIAL_NAMES[i]) {
                return static_cast<MaterialType>(i);
            }
        }
    } else if (value.is_number_integer()) {
        // A fraction such as 2.0 is not an integer to the JSON library and is refused. The range
        // test is made in 64 bits, before the cast, so a large number cannot be cut down to a
        // valid one.
        const std::int64_t number = value.get<std::int64_t>();
        if (number >= 0 && number < static_cast<std::int64_t>(MATERIAL_NAMES.size())) {
            return static_cast<MaterialType>(number);
        }
    }
    Fail(fileName, field, "must be one of Stone, Marble, Iron, Bronze, Gold, Platinum or 0 to 5");
}

std::int32_t Multiplier(const nlohmann::json& json, const std::string& fileName) {
    const char* field = "earnCoinMultiplier";
    // A multiplier below 1 would make the level pay nothing or take coins; above the maximum a
    // level's coins (up to 100 times it, times the income) would no longer fit the balance.
    return engine::ReadRangedInt(Need(json, field, fileName), fileName, std::string("\"") + field + "\"", 1,
                                 MAX_COIN_MULTIPLIER);
}

} // namespace

Level Level::FromJson(const nlohmann::json& json, const std::string& fileName) {
    // Without this test an array would be reported as missing its first field, since contains() is
    // false for anything but an object.
    if (!json.is_object()) {
        throw std::runtime_error(fileName + ": must hold a JSON object");
    }
    Level level;
    level.breakableObjects = TemplatePath(json, "breakableObjects", fileName);
    level.decoyBreakableObjects = TemplatePath(json, "decoyBreakableObjects", fileName);
    level.materialType = Material(json, fileName);
    level.earnCoinMultiplier = Multiplier(json, fileName);
    return level;
}

} // namespace game
