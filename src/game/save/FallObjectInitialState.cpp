/*
 * Converts the saved game state to and from JSON text and brings loaded values back into their
 * ranges. One table, FIELDS, pairs each stored key with a pointer to its member, and both
 * directions walk that table, with std::visit choosing the Write or Read that fits the member's
 * type. ReadJson checks types only; KeepInRanges is a separate step that repairs values and
 * returns notes on what it changed. Reading throws on a bad field, while range repair changes the
 * value and carries on.
 */
#include "game/save/FallObjectInitialState.h"

#include <algorithm>
#include <array>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "game/save/RecordText.h"

namespace game {

namespace {

using State = FallObjectInitialState;
using Member = std::variant<float State::*, std::int32_t State::*, bool State::*, std::vector<float> State::*,
                            std::vector<HasProductSaveData> State::*,
                            std::vector<AdWatchedLegendaryProductData> State::*>;
// One parsed value per kind of member, in the same order as Member.
using Value = std::variant<float, std::int32_t, bool, std::vector<float>, std::vector<HasProductSaveData>,
                           std::vector<AdWatchedLegendaryProductData>>;

// One row of the table behind both reading and writing. A new field needs a row and a larger array
// size; a new kind of member also needs an alternative in Member and Value, a Write overload and a
// Read specialisation. Renaming a key cuts the link to texts already stored under the old name.
struct Field {
    const char* key;
    Member member;
};

// Declaration order is the order of the keys in the stored text.
const std::array<Field, 16> FIELDS{{
    {"fakeMass", &State::fakeMass},
    {"speed", &State::speed},
    {"currentBreakableObject", &State::currentBreakableObject},
    {"currentIncomeMultiplier", &State::currentIncomeMultiplier},
    {"currentIncomeCostIndex", &State::currentIncomeCostIndex},
    {"ballCount", &State::ballCount},
    {"maxMassForBreakFromLastBreakableObject", &State::maxMassForBreakFromLastBreakableObject},
    {"setMassForBreakableObject", &State::setMassForBreakableObject},
    {"massForBreakFromLastBreakableObjectList", &State::massForBreakFromLastBreakableObjectList},
    {"materialIndex", &State::materialIndex},
    {"nextFallObjectSkin", &State::nextFallObjectSkin},
    {"lastEarnedFallObjectSkin", &State::lastEarnedFallObjectSkin},
    {"usedFallObjectSkinIndex", &State::usedFallObjectSkinIndex},
    {"progressNewFallObjectSkin", &State::progressNewFallObjectSkin},
    {"hasProductSaveDataList", &State::hasProductSaveDataList},
    {"adWatchedProductDataList", &State::adWatchedProductDataList},
}};

// The Write overloads append to `out` and are chosen by the member's exact type, so a bool becomes
// a word and not 0 or 1.
void Write(std::string& out, float v) {
    out += FormatFloat(v);
}
void Write(std::string& out, std::int32_t v) {
    out += std::to_string(v);
}
void Write(std::string& out, bool v) {
    out += v ? "true" : "false";
}
void Write(std::string& out, const std::vector<float>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The comma goes before every item but the first, so an empty list gives [] and no comma
        // trails.
        if (i > 0) {
            out += ',';
        }
        Write(out, list[i]);
    }
    out += ']';
}
void Write(std::string& out, const std::vector<HasProductSaveData>& list) {
    // Ids 0 and 3 give [{"ProductId":0},{"ProductId":3}]. The key is spelt out by hand and must
    // match the name that Read looks up.
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        out += i > 0 ? ",{\"ProductId\":" : "{\"ProductId\":";
        Write(out, list[i].ProductId);
        out += '}';
    }
    out += ']';
}
// An entry with id 3 and 2 videos gives {"ProductId":3,"NumberOfAdsWatched":2}.
void Write(std::string& out, const std::vector<AdWatchedLegendaryProductData>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        out += i > 0 ? ",{\"ProductId\":" : "{\"ProductId\":";
        Write(out, list[i].ProductId);
        out += ",\"NumberOfAdsWatched\":";
        Write(out, list[i].NumberOfAdsWatched);
        out += '}';
    }
    out += ']';
}

// Returns its argument, so the check can stand inside a range-for. It is needed because the JSON
// library also iterates over other values: an object would yield its members' values and a lone
// number itself, and both would pass for lists.
const nlohmann::json& ExpectArray(const nlohmann::json& value, const std::string& key) {
    if (!value.is_array()) {
        throw RecordError("\"" + key + "\" is not a list");
    }
    return value;
}

// Needed because find on a value that is no object just reports nothing found, so an entry such as
// 7 would quietly become one with initial values.
const nlohmann::json& ExpectObject(const nlohmann::json& value, const std::string& key) {
    if (!value.is_object()) {
        throw RecordError("\"" + key + "\" is not an object");
    }
    return value;
}

// A record entry's field, if present; absent ones keep the entry's own initial value.
void ReadEntryInt(const nlohmann::json& entry, const char* name, const std::string& where,
                  std::int32_t& out) {
    // The path given to ReadInt32 tells which entry is meant, for example
    // hasProductSaveDataList[2].ProductId.
    if (const auto found = entry.find(name); found != entry.end()) {
        out = ReadInt32(*found, where + "." + name);
    }
}

// The general template has no body, so only the types specialised below can be read.
template <class T> T Read(const nlohmann::json& value, const std::string& key);
template <> float Read<float>(const nlohmann::json& value, const std::string& key) {
    return ReadFloat(value, key);
}
template <> std::int32_t Read<std::int32_t>(const nlohmann::json& value, const std::string& key) {
    return ReadInt32(value, key);
}
template <> bool Read<bool>(const nlohmann::json& value, const std::string& key) {
    return ReadBool(value, key);
}
template <> std::vector<float> Read<std::vector<float>>(const nlohmann::json& value, const std::string& key) {
    std::vector<float> list;
    for (const auto& item : ExpectArray(value, key)) {
        // The list's size before the push is the index of the item being read, so the first item
        // is named [0].
        list.push_back(ReadFloat(item, key + "[" + std::to_string(list.size()) + "]"));
    }
    return list;
}
template <>
std::vector<HasProductSaveData> Read<std::vector<HasProductSaveData>>(const nlohmann::json& value,
                                                                      const std::string& key) {
    std::vector<HasProductSaveData> list;
    for (const auto& item : ExpectArray(value, key)) {
        const std::string where = key + "[" + std::to_string(list.size()) + "]";
        // A new entry for each item keeps an absent key from inheriting the previous item's value.
        HasProductSaveData entry;
        ReadEntryInt(ExpectObject(item, where), "ProductId", where, entry.ProductId);
        list.push_back(entry);
    }
    return list;
}
template <>
std::vector<AdWatchedLegendaryProductData>
Read<std::vector<AdWatchedLegendaryProductData>>(const nlohmann::json& value, const std::string& key) {
    std::vector<AdWatchedLegendaryProductData> list;
    for (const auto& item : ExpectArray(value, key)) {
        const std::string where = key + "[" + std::to_string(list.size()) + "]";
        AdWatchedLegendaryProductData entry;
        // Called only for its exception; the returned reference is not needed.
        ExpectObject(item, where);
        ReadEntryInt(item, "ProductId", where, entry.ProductId);
        ReadEntryInt(item, "NumberOfAdsWatched", where, entry.NumberOfAdsWatched);
        list.push_back(entry);
    }
    return list;
}

// Recovers the value type from a pointer to member, so `float State::*` gives float. ReadJson uses
// it to pick the matching Read and the matching alternative of Value.
template <class M> struct MemberValue;
template <class T> struct MemberValue<T State::*> { using Type = T; };

} // namespace

std::string FallObjectInitialState::ToJson() const {
    // The callback appends only the field's value, through the member pointer in the row.
    return WriteRecordObject(FIELDS, [this](std::string& text, const Field& field) {
        std::visit([&](auto member) { Write(text, this->*member); }, field.member);
    });
}

void FallObjectInitialState::ReadJson(std::string_view text) {
    const nlohmann::json object = ParseRecordObject(text);
    // Read everything first, so that a bad field leaves the component untouched.
    std::vector<std::pair<const Field*, Value>> parsed;
    // The saved Field pointers are used after this call, so the callback must be handed the
    // table's own rows and not temporary copies.
    ReadStoredFields(object, FIELDS, [&parsed](const Field& field, const nlohmann::json& value) {
        std::visit(
            [&](auto member) {
                using T = typename MemberValue<decltype(member)>::Type;
                // The alternative is named outright, so the std::get<T> in the second pass asks
                // for the very type stored here.
                parsed.emplace_back(&field, Value(std::in_place_type<T>, Read<T>(value, field.key)));
            },
            field.member);
    });
    // Second pass: every value has been parsed by now, so no bad field can stop the assignments
    // halfway. Members without a parsed value keep what they held.
    for (auto& [field, value] : parsed) {
        std::visit(
            [&, &value = value](auto member) {
                using T = typename MemberValue<decltype(member)>::Type;
                this->*member = std::move(std::get<T>(value));
            },
            field->member);
    }
}

namespace {

// Keeps the first MAX_LIST entries and cuts the rest; a list of exactly that length is left alone.
// The note is taken before the resize, because it reports the old length.
template <class T> void CutList(std::vector<T>& list, const char* field, RangeFixes& fixes) {
    if (list.size() > FallObjectInitialState::MAX_LIST) {
        fixes.Note(field, std::to_string(list.size()) + " entries",
                   std::to_string(FallObjectInitialState::MAX_LIST));
        list.resize(FallObjectInitialState::MAX_LIST);
    }
}

// Drops the entries whose id is no catalogue id.
template <class T> void DropBadIds(std::vector<T>& list, const char* field, RangeFixes& fixes) {
    const auto bad = [](const T& entry) {
        // Both ends are allowed: ids 0 and MAX_COUNT stay, while -1 and MAX_COUNT + 1 go.
        return entry.ProductId < 0 || entry.ProductId > FallObjectInitialState::MAX_COUNT;
    };
    // Counted before erasing, so that one note covers all of them. With ids 0, -1 and 3, one entry
    // is dropped and 0 and 3 stay in their order.
    const auto dropped = std::count_if(list.begin(), list.end(), bad);
    if (dropped > 0) {
        list.erase(std::remove_if(list.begin(), list.end(), bad), list.end());
        fixes.Note(field,
                   std::to_string(dropped) + " entries with an id outside 0 to " +
                       std::to_string(FallObjectInitialState::MAX_COUNT),
                   "dropped");
    }
}

} // namespace

// Repairs the members in place and returns the notes gathered on the way. The flag
// setMassForBreakableObject is not checked, since both of its values are valid. Lists are cut
// before their elements are clamped, which also limits how many notes an overlong list can cause.
std::vector<std::string> FallObjectInitialState::KeepInRanges() {
    RangeFixes fixes;
    fixes.Clamp(fakeMass, 1.0f, MAX_UPGRADE, "fakeMass");
    fixes.Clamp(speed, 0.0f, MAX_UPGRADE, "speed");
    fixes.Clamp(currentBreakableObject, 0, MAX_COUNT, "currentBreakableObject");
    fixes.Clamp(currentIncomeMultiplier, 1.0f, MAX_INCOME_MULTIPLIER, "currentIncomeMultiplier");
    fixes.Clamp(currentIncomeCostIndex, 0, MAX_COUNT, "currentIncomeCostIndex");
    fixes.Clamp(ballCount, 1, MAX_BALL_COUNT, "ballCount");
    fixes.Clamp(maxMassForBreakFromLastBreakableObject, 0.0f, MAX_MASS,
                "maxMassForBreakFromLastBreakableObject");
    CutList(massForBreakFromLastBreakableObjectList, "massForBreakFromLastBreakableObjectList", fixes);
    for (std::size_t i = 0; i < massForBreakFromLastBreakableObjectList.size(); ++i) {
        fixes.Clamp(massForBreakFromLastBreakableObjectList[i], 0.0f, MAX_MASS,
                    "massForBreakFromLastBreakableObjectList[" + std::to_string(i) + "]");
    }
    fixes.Clamp(materialIndex, 0, MAX_COUNT, "materialIndex");
    fixes.Clamp(nextFallObjectSkin, 0, MAX_COUNT, "nextFallObjectSkin");
    fixes.Clamp(lastEarnedFallObjectSkin, 0, MAX_COUNT, "lastEarnedFallObjectSkin");
    fixes.Clamp(usedFallObjectSkinIndex, 0, MAX_COUNT, "usedFallObjectSkinIndex");
    fixes.Clamp(progressNewFallObjectSkin, 0.0f, 1.0f, "progressNewFallObjectSkin");
    // Remembered before the list is changed, to tell a list emptied by the repair from one that
    // was stored empty. A list holding only id -1 ends up with the initial entries again, while a
    // stored empty list stays empty.
    const bool ownsAny = !hasProductSaveDataList.empty();
    CutList(hasProductSaveDataList, "hasProductSaveDataList", fixes);
    DropBadIds(hasProductSaveDataList, "hasProductSaveDataList", fixes);
    if (ownsAny && hasProductSaveDataList.empty()) {
        hasProductSaveDataList = FallObjectInitialState{}.hasProductSaveDataList; // ball 0 is always owned
    }
    CutList(adWatchedProductDataList, "adWatchedProductDataList", fixes);
    // Bad ids go before the loop below, so the indexes in its notes count the remaining entries:
    // with ids -1 and 3, a clamped count of ball 3 is reported under [0].
    DropBadIds(adWatchedProductDataList, "adWatchedProductDataList", fixes);
    for (std::size_t i = 0; i < adWatchedProductDataList.size(); ++i) {
        fixes.Clamp(adWatchedProductDataList[i].NumberOfAdsWatched, 0, MAX_ADS_WATCHED,
                    "adWatchedProductDataList[" + std::to_string(i) + "].NumberOfAdsWatched");
    }
    return fixes.GetNotes();
}

} // namespace game
