/*
 * Turns the shop's JSON into typed lists and stops at the first problem with an error that names
 * the field. FromJson takes the common, unique, legendary and booster lists in that order, and a
 * single ListReader checks the ball ids against the catalogue and remembers those already offered.
 * The checks rely on Fail not returning, since the code after them uses the value just tested.
 */
#include "game/economy/shop/ShopLists.h"

#include <cstdint>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "game/data/FieldReader.h"

namespace game {

namespace {

using Type = FallObjectData::FallObjectTypes;

const char* TypeName(Type type) {
    switch (type) {
    case Type::Common:
        return "Common";
    case Type::Unique:
        return "Unique";
    case Type::Legendary:
        return "Legendary";
    }
    return "?";
}

// The remembered ids make an instance good for one file only; a second file read through it would
// find the first one's balls already offered. The catalogue is held by reference and must outlive
// the reader.
class ListReader {
public:
    ListReader(const std::string& fileName, const std::vector<FallObjectData>& catalogue)
        : _reader{fileName}, _catalogue(catalogue) {}

    // The entries of list `key`, each checked to be an object with an id of a ball of `type`.
    const nlohmann::json& Entries(const nlohmann::json& root, const char* key) const {
        const nlohmann::json& list = _reader.Need(root, key, "");
        if (!list.is_array()) {
            _reader.Fail(std::string("\"") + key + "\"", "must be a list");
        }
        // An empty list passes, and its loop in FromJson then adds nothing.
        return list;
    }

    std::int32_t Id(const nlohmann::json& entry, const std::string& where, Type type) {
        // The range is that of the id's type, so the catalogue search below decides which ids are
        // valid.
        const std::int32_t id =
            _reader.Whole(_reader.Need(entry, "id", where), where + "\"id\"", INT32_MIN, INT32_MAX);
        const FallObjectData* ball = nullptr;
        for (const FallObjectData& data : _catalogue) {
            if (data.id == id) {
                ball = &data;
                break;
            }
        }
        // Must stand before the class test, which dereferences `ball`.
        if (ball == nullptr) {
            _reader.Fail(where + "\"id\"",
                         "names ball " + std::to_string(id) + ", which is not in the ball catalogue");
        }
        if (ball->fallObjectType != type) {
            _reader.Fail(where + "\"id\"", "names ball " + std::to_string(id) + " (" + ball->name + "), a " +
                                               TypeName(ball->fallObjectType) + " ball, not a " +
                                               TypeName(type) + " one");
        }
        // `second` is false when the id was in the set already. An id put under two classes fails
        // the class test first, so the repeat caught here is one within a single list.
        if (!_offered.insert(id).second) {
            _reader.Fail(where + "\"id\"", "offers ball " + std::to_string(id) + " a second time");
        }
        return id;
    }

    const FieldReader& Reader() const { return _reader; }

private:
    FieldReader _reader;
    const std::vector<FallObjectData>& _catalogue;
    std::set<std::int32_t> _offered;
};

// Builds the start of an error path: At("common", 2) gives common[2]. with the dot, and the caller
// appends the quoted field name. Indexes count from 0.
std::string At(const char* list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "].";
}

} // namespace

ShopLists ShopLists::FromJson(const nlohmann::json& json, const std::string& fileName,
                              const std::vector<FallObjectData>& catalogue) {
    ListReader read(fileName, catalogue);
    if (!json.is_object()) {
        read.Reader().Fail("(root)", "must be an object");
    }
    ShopLists lists;

    const nlohmann::json& common = read.Entries(json, "common");
    for (std::size_t i = 0; i < common.size(); ++i) {
        const std::string where = At("common", i);
        CommonFallObjectShopData entry;
        entry.id = read.Id(common[i], where, Type::Common);
        // A price of 0 is accepted, while a negative one or 1000001 is refused.
        entry.price = read.Reader().Whole(read.Reader().Need(common[i], "price", where), where + "\"price\"",
                                          0, MAX_PRICE);
        lists.common.push_back(entry);
    }
    const nlohmann::json& unique = read.Entries(json, "unique");
    for (std::size_t i = 0; i < unique.size(); ++i) {
        // Only the id is read, because the number of videos for a unique ball is a constant of its
        // type.
        UniqueFallObjectShopData entry;
        entry.id = read.Id(unique[i], At("unique", i), Type::Unique);
        lists.unique.push_back(entry);
    }
    const nlohmann::json& legendary = read.Entries(json, "legendary");
    for (std::size_t i = 0; i < legendary.size(); ++i) {
        const std::string where = At("legendary", i);
        LegendaryFallObjectShopData entry;
        entry.id = read.Id(legendary[i], where, Type::Legendary);
        // The minimum is 1 because the shop unlocks a ball when its count, raised by one for each
        // finished video, equals this number. Counting from 0, the first video already gives 1, so
        // a 0 here would not be matched.
        entry.numberOfAdsToWatch =
            read.Reader().Whole(read.Reader().Need(legendary[i], "numberOfAdsToWatch", where),
                                where + "\"numberOfAdsToWatch\"", 1, MAX_ADS_TO_WATCH);
        lists.legendary.push_back(entry);
    }

    const nlohmann::json& boosters = read.Entries(json, "boosters");
    for (std::size_t i = 0; i < boosters.size(); ++i) {
        // A booster is a bare string without fields of its own, so its path ends at the bracket,
        // as in boosters[1], and At is not used.
        const std::string field = "boosters[" + std::to_string(i) + "]";
        const nlohmann::json& name = boosters[i];
        ShopBooster booster{};
        if (name == "ExtraBall") {
            booster = ShopBooster::ExtraBall;
        } else if (name == "Fever") {
            booster = ShopBooster::Fever;
        } else {
            // A value that is not a string, such as a number, equals neither name and ends here
            // too. dump puts it into the message in JSON form.
            read.Reader().Fail(field, "must be \"ExtraBall\" or \"Fever\", not " + name.dump());
        }
        for (ShopBooster listed : lists.boosters) {
            if (listed == booster) {
                read.Reader().Fail(field, "names " + name.dump() + " a second time");
            }
        }
        lists.boosters.push_back(booster);
    }
    return lists;
}

ShopLists ShopLists::Load(engine::Resources& resources, const std::vector<FallObjectData>& catalogue) {
    return FromJson(resources.LoadJson(FILE_NAME), FILE_NAME, catalogue);
}

} // namespace game
