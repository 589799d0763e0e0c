/*
 * Fixes the JSON form of FallObjectInitialState and the rules for reading it back. ReadJson works
 * on an existing object: keys in the text replace fields, absent keys leave them alone, and a text
 * of the wrong shape throws RecordError with nothing changed. The round-trip and failure tests
 * share two helpers, Fill for a state unlike the default and ExpectSame for the comparison.
 */
#include <gtest/gtest.h>

#include "game/save/FallObjectInitialState.h"
#include "game/save/RecordText.h"

namespace {

using game::FallObjectInitialState;

// Compared as a whole string, so the order of the keys and the short form of floats, 1 and not
// 1.0, are part of the format.
constexpr const char* FIRST_RUN =
    "{\"fakeMass\":1,\"speed\":0,\"currentBreakableObject\":1,\"currentIncomeMultiplier\":1,"
    "\"currentIncomeCostIndex\":0,\"ballCount\":2,\"maxMassForBreakFromLastBreakableObject\":0,"
    "\"setMassForBreakableObject\":true,\"massForBreakFromLastBreakableObjectList\":[],\"materialIndex\":0,"
    "\"nextFallObjectSkin\":1,\"lastEarnedFallObjectSkin\":0,\"usedFallObjectSkinIndex\":0,"
    "\"progressNewFallObjectSkin\":0,\"hasProductSaveDataList\":[{\"ProductId\":0}],"
    "\"adWatchedProductDataList\":[{\"ProductId\":0,\"NumberOfAdsWatched\":1}]}";

// Each field gets a value other than its default, so one that is left out in writing or reading
// shows up. The repeated product 12 checks that duplicates in a list are kept. A new field belongs
// here, in ExpectSame and in FIRST_RUN.
void Fill(FallObjectInitialState& s) {
    s.fakeMass = 7.3f;
    s.speed = 4.0f;
    s.currentBreakableObject = 9;
    s.currentIncomeMultiplier = 1.1f;
    s.currentIncomeCostIndex = 1;
    s.ballCount = 3;
    s.maxMassForBreakFromLastBreakableObject = 12.6f;
    s.setMassForBreakableObject = false;
    s.massForBreakFromLastBreakableObjectList = {1.1f, 2.2f, 0.3f};
    s.materialIndex = 2;
    s.nextFallObjectSkin = 4;
    s.lastEarnedFallObjectSkin = 3;
    s.usedFallObjectSkinIndex = 12;
    s.progressNewFallObjectSkin = 0.35f;
    s.hasProductSaveDataList = {{0}, {12}, {12}};
    s.adWatchedProductDataList = {{0, 1}, {12, 3}};
}

// Goes field by field so that a failure names the field, and compares floats exactly because they
// must come back unchanged.
void ExpectSame(const FallObjectInitialState& a, const FallObjectInitialState& b) {
    EXPECT_EQ(a.fakeMass, b.fakeMass);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.currentBreakableObject, b.currentBreakableObject);
    EXPECT_EQ(a.currentIncomeMultiplier, b.currentIncomeMultiplier);
    EXPECT_EQ(a.currentIncomeCostIndex, b.currentIncomeCostIndex);
    EXPECT_EQ(a.ballCount, b.ballCount);
    EXPECT_EQ(a.maxMassForBreakFromLastBreakableObject, b.maxMassForBreakFromLastBreakableObject);
    EXPECT_EQ(a.setMassForBreakableObject, b.setMassForBreakableObject);
    EXPECT_EQ(a.massForBreakFromLastBreakableObjectList, b.massForBreakFromLastBreakableObjectList);
    EXPECT_EQ(a.materialIndex, b.materialIndex);
    EXPECT_EQ(a.nextFallObjectSkin, b.nextFallObjectSkin);
    EXPECT_EQ(a.lastEarnedFallObjectSkin, b.lastEarnedFallObjectSkin);
    EXPECT_EQ(a.usedFallObjectSkinIndex, b.usedFallObjectSkinIndex);
    EXPECT_EQ(a.progressNewFallObjectSkin, b.progressNewFallObjectSkin);
    EXPECT_EQ(a.hasProductSaveDataList, b.hasProductSaveDataList);
    EXPECT_EQ(a.adWatchedProductDataList, b.adWatchedProductDataList);
}

TEST(FallObjectInitialStateTest, FirstRunTextHasTheSixteenKeysInOrder) {
    EXPECT_EQ(FallObjectInitialState{}.ToJson(), FIRST_RUN);
}

TEST(FallObjectInitialStateTest, EveryFieldRoundTripsWithFloatsUnchanged) {
    FallObjectInitialState written;
    Fill(written);
    const std::string text = written.ToJson();
    // The comma after 1.1 is part of the search: a longer form of the same float, such as
    // 1.10000002, wouldn't match. The closing bracket does the same for 0.3 below.
    EXPECT_NE(text.find("\"currentIncomeMultiplier\":1.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("[1.1,2.2,0.3]"), std::string::npos) << text;
    FallObjectInitialState read;
    read.ReadJson(text);
    ExpectSame(read, written);
}

TEST(FallObjectInitialStateTest, AbsentKeysKeepTheComponentsValues) {
    FallObjectInitialState state;
    state.progressNewFallObjectSkin = 0.5f;
    state.ballCount = 5;
    // The unknown key holds a nested object, which has to be skipped as a whole.
    state.ReadJson("{\"fakeMass\":3,\"unknown\":{\"x\":1},\"hasProductSaveDataList\":[{\"ProductId\":2},{}],"
                   "\"adWatchedProductDataList\":[{\"ProductId\":4}]}");
    EXPECT_EQ(state.fakeMass, 3.0f);
    EXPECT_EQ(state.progressNewFallObjectSkin, 0.5f);
    EXPECT_EQ(state.ballCount, 5);
    // Lists are replaced whole; an entry's absent field keeps the entry's own initial value.
    EXPECT_EQ(state.hasProductSaveDataList, (std::vector<game::HasProductSaveData>{{2}, {0}}));
    // The missing NumberOfAdsWatched becomes 0, the entry's own initial value. The 1 in the
    // first-run text belongs to the default list's entry and isn't used for entries that are read.
    EXPECT_EQ(state.adWatchedProductDataList, (std::vector<game::AdWatchedLegendaryProductData>{{4, 0}}));
}

TEST(FallObjectInitialStateTest, NumbersInAnyJsonForm) {
    FallObjectInitialState state;
    // An integer field takes any number whose value is whole, so 3.0 gives 3 and 1e1 gives 10; 2.5
    // is refused in the next test.
    state.ReadJson("{\"ballCount\":3.0,\"speed\":2,\"materialIndex\":1e1,\"fakeMass\":1.5E1}");
    EXPECT_EQ(state.ballCount, 3);
    EXPECT_EQ(state.speed, 2.0f);
    EXPECT_EQ(state.materialIndex, 10);
    EXPECT_EQ(state.fakeMass, 15.0f);
}

// A bad field anywhere leaves the component exactly as it was, fields before it included.
TEST(FallObjectInitialStateTest, TextsOfTheWrongShapeChangeNothing) {
    // Most texts put a valid fakeMass of 2 before the bad part, so a reader that assigned fields
    // as it went would be caught. Types aren't converted: 1 is no bool, true is no number and "3"
    // is no integer. The number 1e40 is valid JSON but beyond a float's range of about 3.4e38.
    const char* bad[] = {
        "",
        "not json",
        "[{\"fakeMass\":2}]",
        "{\"fakeMass\":2,\"ballCount\":\"3\"}",
        "{\"fakeMass\":2,\"setMassForBreakableObject\":1}",
        "{\"fakeMass\":2,\"massForBreakFromLastBreakableObjectList\":[1,\"2\"]}",
        "{\"fakeMass\":2,\"massForBreakFromLastBreakableObjectList\":{}}",
        "{\"fakeMass\":2,\"hasProductSaveDataList\":[3]}",
        "{\"fakeMass\":2,\"adWatchedProductDataList\":[{\"ProductId\":1,\"NumberOfAdsWatched\":true}]}",
        "{\"fakeMass\":2,\"ballCount\":2.5}",
        "{\"fakeMass\":1e40}",
    };
    for (const char* text : bad) {
        FallObjectInitialState state;
        // Both states start with the same values other than the defaults, so neither a partial
        // read nor a reset to first-run values would pass.
        Fill(state);
        FallObjectInitialState before;
        Fill(before);
        EXPECT_THROW(state.ReadJson(text), game::RecordError) << text;
        ExpectSame(state, before);
    }
}

} // namespace
