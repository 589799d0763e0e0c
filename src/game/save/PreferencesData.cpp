/*
 * Turns the preferences record into JSON text and back through one table that pairs each key with
 * a pointer to its member. Writing and reading both walk that table, so a field added there is
 * covered in both directions, while the limits are listed separately in KeepInRanges. Parsing does
 * not clamp, so a caller that relies on the limits runs KeepInRanges on the result.
 */
#include "game/save/PreferencesData.h"

#include <array>
#include <variant>

#include <nlohmann/json.hpp>

#include "game/save/RecordText.h"

namespace game {

namespace {

using Member = std::variant<bool PreferencesData::*, std::int32_t PreferencesData::*>;

// The alternative held in the variant picks the JSON form: true or false for a bool member, a
// whole number for a 32-bit one.
struct Field {
    const char* key;
    Member member;
};

// Declaration order is the order of the keys in the stored text.
const std::array<Field, 12> FIELDS{{
    {"Music", &PreferencesData::Music},
    {"Sound", &PreferencesData::Sound},
    {"Vibration", &PreferencesData::Vibration},
    {"LevelIndex", &PreferencesData::LevelIndex},
    {"Coins", &PreferencesData::Coins},
    {"IsFirstRun", &PreferencesData::IsFirstRun},
    {"IsShowRatePopup", &PreferencesData::IsShowRatePopup},
    {"PlayCount", &PreferencesData::PlayCount},
    {"AdTimeIndex", &PreferencesData::AdTimeIndex},
    {"LevelFailCounter", &PreferencesData::LevelFailCounter},
    {"DailyRewardDay", &PreferencesData::DailyRewardDay},
    {"DailyRewardStreak", &PreferencesData::DailyRewardStreak},
}};

} // namespace

std::string PreferencesData::ToJson() const {
    return WriteRecordObject(FIELDS, [this](std::string& text, const Field& field) {
        std::visit(
            [&](auto member) {
                if constexpr (std::is_same_v<decltype(member), bool PreferencesData::*>) {
                    text += this->*member ? "true" : "false";
                } else {
                    text += std::to_string(this->*member);
                }
            },
            field.member);
    });
}

PreferencesData PreferencesData::FromJson(std::string_view text) {
    const nlohmann::json object = ParseRecordObject(text);
    PreferencesData data;
    // A value of the wrong type throws out of this walk, so the partly filled local is dropped and
    // the caller's own record stays untouched.
    ReadStoredFields(object, FIELDS, [&data](const Field& field, const nlohmann::json& value) {
        std::visit(
            [&](auto member) {
                if constexpr (std::is_same_v<decltype(member), bool PreferencesData::*>) {
                    data.*member = ReadBool(value, field.key);
                } else {
                    data.*member = ReadInt32(value, field.key);
                }
            },
            field.member);
    });
    return data;
}

std::vector<std::string> PreferencesData::KeepInRanges() {
    RangeFixes fixes;
    fixes.Clamp(LevelIndex, 1, MAX_LEVEL_INDEX, "LevelIndex");
    // A stored 2000000000 becomes 1000000000, which leaves over 1.1 billion of headroom below the
    // 32-bit end for later credits.
    fixes.Clamp(Coins, 0, MAX_COINS, "Coins");
    fixes.Clamp(PlayCount, 0, MAX_PLAY_COUNT, "PlayCount");
    fixes.Clamp(AdTimeIndex, 0, MAX_COUNTER, "AdTimeIndex");
    fixes.Clamp(LevelFailCounter, 0, MAX_COUNTER, "LevelFailCounter");
    return fixes.GetNotes();
}

} // namespace game
