// The shop's designer data: the shipped lists offer every ball of the catalogue in the tab of its
// class, and a broken file fails with its name and the entry at fault.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "engine/Resources.h"
#include "game/data/Setting.h"
#include "game/economy/shop/ShopLists.h"
#include "game/entities/ball/BallCatalogue.h"

namespace {

using game::FallObjectData;
using game::ShopLists;
using Type = FallObjectData::FallObjectTypes;

// Builds the small catalogue that the hand-written lists are checked against. Ball 5 is left out
// so that a list can name an unknown ball, and the names follow the id because one error text is
// expected to quote "Ball6".
std::vector<FallObjectData> Catalogue() {
    // Stone and Dice common, Mace unique, Chain Ball legendary.
    std::vector<FallObjectData> balls(4);
    // The ids are not the positions: position 2 holds ball 1 and position 3 holds ball 6, so a
    // lookup by index instead of id would find the wrong ball. The loop is bounded by the vector's
    // size, so that size and the number of entries must change together.
    const std::pair<int, Type> entries[] = {
        {0, Type::Common}, {2, Type::Common}, {1, Type::Unique}, {6, Type::Legendary}};
    for (std::size_t i = 0; i < balls.size(); ++i) {
        balls[i].id = entries[i].first;
        balls[i].fallObjectType = entries[i].second;
        balls[i].name = "Ball" + std::to_string(entries[i].first);
    }
    return balls;
}

// The baseline that the failure tests break in one place. It must be accepted as it stands, or a
// broken case could fail for some other reason. Each call parses a fresh value, so a change made
// by one case can't leak into the next.
nlohmann::json Valid() {
    return nlohmann::json::parse(R"({
        "common": [{"id": 0, "price": 0}, {"id": 2, "price": 300}],
        "unique": [{"id": 1}],
        "legendary": [{"id": 6, "numberOfAdsToWatch": 3}],
        "boosters": ["ExtraBall", "Fever"]})");
}

TEST(ShopLists, ReadsTheListsInOrder) {
    const ShopLists lists = ShopLists::FromJson(Valid(), "shop.json", Catalogue());
    // The sizes are asserted, not just expected, because indexing a shorter vector below would be
    // undefined.
    ASSERT_EQ(lists.common.size(), 2u);
    EXPECT_EQ(lists.common[1].id, 2);
    EXPECT_EQ(lists.common[1].price, 300);
    ASSERT_EQ(lists.unique.size(), 1u);
    EXPECT_EQ(lists.unique[0].id, 1);
    ASSERT_EQ(lists.legendary.size(), 1u);
    EXPECT_EQ(lists.legendary[0].numberOfAdsToWatch, 3);
    EXPECT_EQ(lists.boosters,
              (std::vector<game::ShopBooster>{game::ShopBooster::ExtraBall, game::ShopBooster::Fever}));
}

TEST(ShopLists, TheShippedListsOfferEveryCatalogueBallInItsTab) {
    engine::Resources resources(std::filesystem::path(test::SourceDir()) / "assets");
    const game::BallCatalogue balls = game::BallCatalogue::Load(resources);
    std::vector<FallObjectData> catalogue;
    for (const game::BallDefinition& ball : balls.balls) {
        FallObjectData data;
        data.id = ball.id;
        data.fallObjectType = ball.type;
        data.name = ball.name;
        catalogue.push_back(data);
    }
    const ShopLists lists = ShopLists::Load(resources, catalogue);
    // Equal totals prove full coverage only as long as unknown balls, balls of another class and
    // repeats are refused. With the small catalogue above the sum would be 2 + 1 + 1 = 4.
    EXPECT_EQ(lists.common.size() + lists.unique.size() + lists.legendary.size(), catalogue.size());
    ASSERT_FALSE(lists.common.empty());
    EXPECT_EQ(lists.common.front().id, 0); // the starting ball leads its tab
}

// One edit to the valid lists and the text its error must contain. The name also becomes the
// test's suffix, so it has to be unique and made of letters, digits or underscores.
struct BrokenCase {
    const char* name;
    const char* pointer; // JSON pointer of the value to replace
    nlohmann::json value;
    const char* message; // part of the error
};

// Names the case in test output instead of printing its bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

class BrokenShopLists : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenShopLists, FailNamingTheFileAndTheEntry) {
    const BrokenCase& c = GetParam();
    nlohmann::json json = Valid();
    // Assigning through a pointer overwrites the value, or creates the key if it is absent. A
    // misspelled pointer would therefore leave the intended entry unbroken. For "/common/1/id" and
    // 5, the second common entry becomes id 5 with its price still 300.
    json[nlohmann::json::json_pointer(c.pointer)] = c.value;
    try {
        (void)ShopLists::FromJson(json, "shop/shop.json", Catalogue());
        // Reached only when the broken lists were accepted.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        // Searching backwards from position 0 can match only at the very start, so the file name
        // has to lead the message and not merely occur in it.
        EXPECT_EQ(message.rfind("shop/shop.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// Each case breaks a single rule. "OfferedTwice" repeats ball 0, which is also common, so the
// class is right and only the repeat is wrong. "MissingPrice" replaces the whole entry because a
// pointer assignment can't remove a key. A price of 0 is valid, while 0 videos is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenShopLists,
    ::testing::Values(
        BrokenCase{"UnknownBall", "/common/1/id", 5,
                   "common[1].\"id\" names ball 5, which is not in the ball catalogue"},
        BrokenCase{"BallOfAnotherClass", "/unique/0/id", 6,
                   "unique[0].\"id\" names ball 6 (Ball6), a Legendary ball"},
        BrokenCase{"OfferedTwice", "/common/1/id", 0, "common[1].\"id\" offers ball 0 a second time"},
        BrokenCase{"NegativePrice", "/common/1/price", -1,
                   "common[1].\"price\" must be a whole number from 0 to 1000000 (is -1)"},
        BrokenCase{"PriceBeyondRange", "/common/1/price", 5000000000LL,
                   "common[1].\"price\" must be a whole number from 0"},
        BrokenCase{"FractionalPrice", "/common/1/price", 2.5, "common[1].\"price\" must be a whole number"},
        BrokenCase{"MissingPrice", "/common/1", nlohmann::json{{"id", 2}}, "common[1].\"price\" is missing"},
        BrokenCase{"NoVideos", "/legendary/0/numberOfAdsToWatch", 0,
                   "legendary[0].\"numberOfAdsToWatch\" must be a whole number from 1"},
        BrokenCase{"ListNotAList", "/unique", nlohmann::json::object(), "\"unique\" must be a list"},
        BrokenCase{"EntryNotAnObject", "/unique/0", 1, "unique[0]. must be an object"},
        BrokenCase{"UnknownBooster", "/boosters/1", "Magnet",
                   "boosters[1] must be \"ExtraBall\" or \"Fever\""},
        BrokenCase{"BoosterTwice", "/boosters/1", "ExtraBall",
                   "boosters[1] names \"ExtraBall\" a second time"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShopLists, AMissingListOrARootThatIsNoObjectIsNamed) {
    nlohmann::json json = Valid();
    json.erase("legendary");
    EXPECT_THROW(
        {
            try {
                (void)ShopLists::FromJson(json, "shop/shop.json", Catalogue());
            } catch (const std::runtime_error& e) {
                // The whole text is compared here, as a missing list has no entry index to report.
                // The rethrow below hands the exception on to EXPECT_THROW, which would otherwise
                // see none.
                EXPECT_STREQ(e.what(), "shop/shop.json: field \"legendary\" is missing");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW((void)ShopLists::FromJson(nlohmann::json::array(), "shop/shop.json", Catalogue()),
                 std::runtime_error);
}

} // namespace
