/*
 * Checks a dictionary that is really a list of key and value pairs: it keeps its order and its
 * duplicates, and a lookup takes the first match. A missing key yields the value type's default
 * instead of an error, while a random pick from an empty map throws. The JSON tests read the same
 * list from text, write it back unchanged, and expect errors that name the exact field at fault.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "utils/EnumHolder.h"
#include "utils/SerializableDictionary.h"
#include "utils/SerializableDictionaryJson.h"

namespace {

using utils::Pair;
using utils::SerializableDictionary;

TEST(SerializableDictionaryTest, FirstOfDuplicateKeysWinsAndBothAreKept) {
    const SerializableDictionary<int, std::string> map{{1, "first"}, {2, "two"}, {1, "second"}};
    EXPECT_EQ(map.GetValue(1), "first");
    std::string value;
    EXPECT_TRUE(map.TryGetValue(1, value));
    EXPECT_EQ(value, "first");
    // Counts entries, not distinct keys, so the repeated 1 makes three.
    EXPECT_EQ(map.Count(), 3u);

    std::vector<std::pair<int, std::string>> seen;
    for (const auto& pair : map) {
        seen.emplace_back(pair.Key(), pair.Value());
    }
    const std::vector<std::pair<int, std::string>> expected{{1, "first"}, {2, "two"}, {1, "second"}};
    EXPECT_EQ(seen, expected);
    // The second entry for key 1 is out of reach by key, yet a search by value still finds it.
    EXPECT_TRUE(map.ContainsValue("second"));
}

TEST(SerializableDictionaryTest, MissingKeyGivesTheDefaultValue) {
    const SerializableDictionary<int, std::string> texts{{1, "one"}};
    EXPECT_EQ(texts.GetValue(7), "");
    // Starts with old text to show that a failed lookup overwrites the output with the default.
    std::string text = "stale";
    EXPECT_FALSE(texts.TryGetValue(7, text));
    EXPECT_EQ(text, "");

    const SerializableDictionary<std::string, int> numbers{{"a", 5}};
    EXPECT_EQ(numbers.GetValue("b"), 0);

    // For pointers the default is null, so GetValue alone can't tell a missing key from a stored
    // null; TryGetValue also reports whether the key was found.
    int target = 3;
    const SerializableDictionary<utils::EnumHolder::CameraType, int*> pointers{
        {utils::EnumHolder::CameraType::StartCamera, &target}};
    EXPECT_EQ(pointers.GetValue(utils::EnumHolder::CameraType::StartCamera), &target);
    EXPECT_EQ(pointers.GetValue(utils::EnumHolder::CameraType::FinishCamera), nullptr);
    int* found = &target;
    EXPECT_FALSE(pointers.TryGetValue(utils::EnumHolder::CameraType::FinishCamera, found));
    EXPECT_EQ(found, nullptr);
}

TEST(SerializableDictionaryTest, EmptyMapHasNothing) {
    const SerializableDictionary<std::string, std::string> map;
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_EQ(map.begin(), map.end());
    EXPECT_FALSE(map.ContainsKey(""));
    EXPECT_FALSE(map.ContainsValue(""));
    std::mt19937 generator(1);
    // An empty map has no entry to pick and no default is given in its place. The cast to void
    // marks the result as deliberately dropped.
    EXPECT_THROW((void)map.GetValueRandomly(generator), std::out_of_range);
}

TEST(SerializableDictionaryTest, TextKeysAreCaseSensitive) {
    const SerializableDictionary<std::string, int> map{{"Popup", 1}, {"popup", 2}};
    EXPECT_EQ(map.GetValue("Popup"), 1);
    EXPECT_EQ(map.GetValue("popup"), 2);
    EXPECT_EQ(map.GetValue("POPUP"), 0);
    EXPECT_FALSE(map.ContainsKey("POPUP"));
    // A string_view can be looked up among std::string keys.
    EXPECT_TRUE(map.ContainsKey(std::string_view("popup")));
}

TEST(SerializableDictionaryTest, RandomPickWeighsEveryEntryTheSame) {
    // The weight lies on entries, not on distinct values: 'A' fills two of three entries and
    // should come up in two thirds of the draws.
    const SerializableDictionary<int, char> map{{0, 'A'}, {1, 'A'}, {2, 'B'}};
    std::mt19937 generator(20240611);
    constexpr int DRAWS = 30000;
    int a = 0;
    int b = 0;
    for (int i = 0; i < DRAWS; ++i) {
        const char value = map.GetValueRandomly(generator);
        a += value == 'A' ? 1 : 0;
        b += value == 'B' ? 1 : 0;
    }
    // Every draw must be one of the stored values.
    EXPECT_EQ(a + b, DRAWS);
    // Expected 20000 and 10000; one standard deviation is about 82 draws.
    EXPECT_NEAR(a, 20000, 800);
    // The margin of 800 is almost ten standard deviations.
    EXPECT_NEAR(b, 10000, 800);
}

TEST(SerializableDictionaryTest, PairHoldsDefaultsOrWhatWasSet) {
    const Pair<int, std::string> empty;
    EXPECT_EQ(empty.Key(), 0);
    EXPECT_EQ(empty.Value(), "");
    Pair<int, std::string> pair(4, "four");
    EXPECT_EQ(pair.Key(), 4);
    EXPECT_EQ(pair.Value(), "four");
    pair.Set(5, "five");
    EXPECT_EQ(pair.Key(), 5);
    EXPECT_EQ(pair.Value(), "five");
}

TEST(SerializableDictionaryTest, LoadsDesignerDataInListOrder) {
    // Key 3 comes before 1 and appears twice, so sorting the entries or dropping duplicates would
    // be noticed.
    const auto json = nlohmann::json::parse(R"({"_elements": [
        {"_key": 3, "_value": "levels/three"}, {"_key": 1, "_value": "levels/one"},
        {"_key": 3, "_value": "levels/other"}]})");
    const auto map = json.get<SerializableDictionary<int, std::string>>();
    ASSERT_EQ(map.Count(), 3u);
    EXPECT_EQ(map.GetValue(3), "levels/three");
    EXPECT_EQ(map.begin()->Key(), 3);

    // A bare list reads the same, and enumerations read from their numbers.
    const auto cameras = nlohmann::json::parse(R"([{"_key": 1, "_value": "finish"}])")
                             .get<SerializableDictionary<utils::EnumHolder::CameraType, std::string>>();
    // The number 1 in the text becomes FinishCamera.
    EXPECT_EQ(cameras.GetValue(utils::EnumHolder::CameraType::FinishCamera), "finish");

    // Writing uses the form with "_elements". JSON lists compare in order, so equality also proves
    // that order and duplicates survive the round trip.
    const nlohmann::json written = map;
    EXPECT_EQ(written, json);
}

TEST(SerializableDictionaryTest, BadDesignerDataNamesTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Each text is paired with a fragment its error must contain. Positions count from zero, so a
    // key missing from the second entry is reported as _elements[1]._key, and a bare list is
    // reported under _elements as well.
    const Case cases[] = {
        {R"({"elements": []})", "\"_elements\" is missing"},
        {R"({"_elements": 4})", "\"_elements\" must be a list"},
        {R"([{"_key": 1, "_value": "a"}, {"_value": "b"}])", "\"_elements[1]._key\" is missing"},
        {R"([{"_key": 1, "_value": 2}])", "\"_elements[0]._value\" has the wrong type"},
        {R"([{"_key": 1, "_value": "a"}, 7])", "\"_elements[1]\" must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Only std::runtime_error is caught. The JSON library's own exceptions do not derive from
        // it, so one that got through untranslated would fail the test.
        try {
            (void)nlohmann::json::parse(c.json).get<SerializableDictionary<int, std::string>>();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

} // namespace
