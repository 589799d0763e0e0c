/*
 * Reads the game's tuning values from JSON on top of the defaults built into Setting. Each Read
 * helper leaves its value alone when the field is absent and throws, naming file and field, when
 * the type is wrong, so a file needs to list only what it changes.
 */
#include "game/entities/Setting.h"

#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"

namespace game {

namespace {

// Builds the error without throwing it; the caller throws, which keeps the control flow visible
// there.
std::runtime_error FieldError(const std::string& fileName, const char* field, const char* expected) {
    return std::runtime_error(fileName + ": field \"" + field + "\" must be " + expected);
}

// Only an absent field keeps the default; an explicit null is present but not a number, so it
// throws.
void ReadFloat(const nlohmann::json& json, const char* field, float& value, const std::string& fileName) {
    if (!json.contains(field)) {
        return;
    }
    if (!json.at(field).is_number()) {
        throw FieldError(fileName, field, "a number");
    }
    value = json.at(field).get<float>();
}

// Unsigned values are tested first because is_number_integer is true for them too, and a huge one
// read as int64 could turn negative and pass. So 2147483647 passes and 2147483648 fails, while
// -2147483648 passes through the signed branch. A number written 1.0 is a float and fails.
bool IsInt32(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        return i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max();
    }
    return false;
}

void ReadInt(const nlohmann::json& json, const char* field, std::int32_t& value,
             const std::string& fileName) {
    if (!json.contains(field)) {
        return;
    }
    if (!IsInt32(json.at(field))) {
        throw FieldError(fileName, field, "a 32-bit whole number");
    }
    value = json.at(field).get<std::int32_t>();
}

void ReadList(const nlohmann::json& json, const char* field, std::vector<std::int32_t>& value,
              const std::string& fileName) {
    if (!json.contains(field)) {
        return;
    }
    const nlohmann::json& list = json.at(field);
    if (!list.is_array()) {
        throw FieldError(fileName, field, "an array of 32-bit whole numbers");
    }
    // Filled aside and moved over at the end, so a bad element leaves value as it was. The list
    // replaces the default rather than extending it, and an empty array empties it.
    std::vector<std::int32_t> read;
    for (const nlohmann::json& v : list) {
        if (!IsInt32(v)) {
            throw FieldError(fileName, field, "an array of 32-bit whole numbers");
        }
        read.push_back(v.get<std::int32_t>());
    }
    value = std::move(read);
}

} // namespace

// Field names that are not read here are ignored without an error, so a misspelt one silently
// keeps its default.
Setting Setting::FromJson(const nlohmann::json& json, const std::string& fileName) {
    if (!json.is_object()) {
        throw std::runtime_error(fileName + ": must hold a JSON object");
    }
    Setting s;
    ReadList(json, "costPerUpgradeMass", s.costPerUpgradeMass, fileName);
    ReadList(json, "costAddBall", s.costAddBall, fileName);
    ReadList(json, "costUpgradeIncome", s.costUpgradeIncome, fileName);
    ReadFloat(json, "triggerDamageTaken", s.triggerDamageTaken, fileName);
    ReadFloat(json, "minRadius", s.minRadius, fileName);
    ReadFloat(json, "radiusMultiplier", s.radiusMultiplier, fileName);
    ReadFloat(json, "shakeTime", s.shakeTime, fileName);
    ReadFloat(json, "maxForce", s.maxForce, fileName);
    ReadFloat(json, "maxSpeed", s.maxSpeed, fileName);
    ReadInt(json, "addedMassForEarnNewSkin", s.addedMassForEarnNewSkin, fileName);
    return s;
}

Setting Setting::Load(engine::Resources& resources) {
    // The file is optional: without it the built-in defaults apply. A file that exists must be
    // valid.
    if (!resources.HasAsset(FILE_NAME)) {
        return {};
    }
    return FromJson(resources.LoadJson(FILE_NAME), resources.AssetPath(FILE_NAME).string());
}

} // namespace game
