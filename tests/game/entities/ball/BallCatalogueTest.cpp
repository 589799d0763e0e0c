/*
 * Checks the path a ball takes from JSON to use in the game. FromJson turns a catalogue file into
 * definitions or throws an error naming the bad field, RegisterAll builds templates from the
 * definitions in the engine's resources and returns the skin entries, and Entries makes the same
 * list again from templates already there, so it needs RegisterAll to have run first. The last
 * test fills the skin controller by hand and checks its look-ups by id. The tests share no state:
 * those that need an engine make their own.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/entities/ball/BallCatalogue.h"
#include "game/entities/ball/FallObject.h"
#include "game/entities/blocks/BreakableObjectPiecesActivator.h"
#include "utils/LayerNames.h"
#include "utils/TagNames.h"

using namespace game;
using nlohmann::json;

namespace {

// The smallest ball the tests rely on being accepted. The error cases each spoil one part of it,
// so it has to stay valid itself: if a new required field is missing here, cases fail with that
// field's message instead of their own.
json GoodBall(int id, const std::string& name, const char* type = "Common") {
    return {{"id", id},
            {"name", name},
            {"mesh", "Sphere"},
            {"type", type},
            {"colour", "#808080"},
            {"radius", 0.25},
            {"height", 9},
            {"icon", {{"colour", "#808080"}}},
            {"debris", {{"colour", "#707070"}, {"count", 20}}},
            {"fever", {{"colour", "#ff8000"}}}};
}

// Gives the message of a rejected file, or an empty string when the file loads. Only
// std::runtime_error is caught; the JSON library's own exceptions don't derive from it, so a type
// error leaking out of the parser escapes and fails the calling test.
std::string ErrorOf(const json& file) {
    try {
        (void)BallCatalogue::FromJson(file, "balls.json");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(BallCatalogueTest, TheShippedCatalogueHasEightBallsAndStartsWithACommonOne) {
    engine::Engine engine;
    const BallCatalogue catalogue = BallCatalogue::Load(engine.GetResources());
    // Fatal, because the next lines index the first ball.
    ASSERT_GE(catalogue.balls.size(), 8u);
    EXPECT_EQ(catalogue.balls[0].type, FallObjectData::FallObjectTypes::Common);
    EXPECT_EQ(catalogue.balls[0].id, 0) << "the progress record starts with ball 0 owned and in use";
    // Sets drop repeats, so their sizes count the different meshes and types in use, however many
    // balls share one.
    std::set<BallMesh> meshes;
    std::set<FallObjectData::FallObjectTypes> types;
    int unique = 0;
    for (const BallDefinition& ball : catalogue.balls) {
        meshes.insert(ball.mesh);
        types.insert(ball.type);
        unique += ball.type == FallObjectData::FallObjectTypes::Unique ? 1 : 0;
        EXPECT_NE(ball.icon, nullptr) << ball.name;
    }
    EXPECT_EQ(meshes.size(), 7u) << "every procedural ball shape is used";
    EXPECT_EQ(types.size(), 3u);
    EXPECT_GE(unique, 2) << "skins are collected from the second unique ball on";
}

TEST(BallCatalogueTest, BrokenFilesNameTheFileAndTheField) {
    struct Case {
        const char* what;
        json file;
        const char* message;
    };
    // Swaps one top-level field of a good ball and wraps the ball in a one-element list. The inner
    // braces become an array, not an object, because their element isn't a key and value pair.
    auto with = [](const char* key, json value) {
        json ball = GoodBall(0, "A");
        ball[key] = std::move(value);
        return json{{"balls", {ball}}};
    };
    json noIcon = GoodBall(0, "A");
    noIcon.erase("icon");
    // The count is nested, so it is changed in place; replacing the whole debris object through
    // the helper would lose its colour too.
    json badDebris = GoodBall(0, "A");
    badDebris["debris"]["count"] = 0;
    // Each message is a fragment of the expected text, with the index of the offending ball.
    // "#-1-1-1" and "# 0 0 0" have the seven characters of "#rrggbb", so a length check alone
    // would pass them, and a lenient number parser would take "-1" or " 0" as a pair of digits.
    // The low height of 0.1 is under the good ball's radius of 0.25. For repeated ids and names
    // the second ball, index 1, is blamed.
    const Case cases[] = {
        {"no list", json::object(), "balls.json: field \"balls\" is missing"},
        {"empty list", {{"balls", json::array()}}, "field \"balls\" must be a non-empty array"},
        {"not an object", {{"balls", {3}}}, "field \"balls\"[0]. must be an object"},
        {"unknown mesh", with("mesh", "Cube"),
         "field \"balls\"[0].\"mesh\" must be one of Sphere, SpikedBall"},
        {"unknown type", with("type", "Rare"),
         "field \"balls\"[0].\"type\" must be one of Common, Unique, Legendary"},
        {"bad colour", with("colour", "red"), "field \"balls\"[0].\"colour\" must be a colour \"#rrggbb\""},
        {"signed colour", with("colour", "#-1-1-1"), "field \"balls\"[0].\"colour\" must be a colour"},
        {"blank colour", with("colour", "# 0 0 0"), "field \"balls\"[0].\"colour\" must be a colour"},
        {"no radius", with("radius", 0),
         "field \"balls\"[0].\"radius\" must be a number from 0.01 to 10 (is 0)"},
        {"low height", with("height", 0.1), "field \"balls\"[0].\"height\" must be above the ball's radius"},
        {"text id", with("id", "0"), "field \"balls\"[0].\"id\" must be a whole number"},
        {"no icon", {{"balls", {noIcon}}}, "field \"balls\"[0].\"icon\" is missing"},
        {"icon colour", with("icon", {{"colour", "black"}}),
         "field \"balls\"[0].\"icon\".\"colour\" must be a colour"},
        {"no debris", badDebris.is_null() ? json{} : json{{"balls", {badDebris}}},
         "field \"balls\"[0].\"debris\".\"count\" must be a whole number from 1 to 1000 (is 0)"},
        {"same id",
         {{"balls", {GoodBall(0, "A"), GoodBall(0, "B")}}},
         "field \"balls\"[1].\"id\" repeats id 0"},
        {"same name",
         {{"balls", {GoodBall(0, "A"), GoodBall(1, "A")}}},
         "field \"balls\"[1].\"name\" repeats name \"A\""},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.file);
        // Checked apart from the fragment, since most fragments leave the file name out.
        EXPECT_NE(error.find("balls.json: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    // The counterpart to the failures: two different balls load, and their ids may leave a gap (0,
    // then 3).
    EXPECT_EQ(ErrorOf({{"balls", {GoodBall(0, "A"), GoodBall(3, "B", "Legendary")}}}), "");
}

TEST(BallCatalogueTest, TemplateIsAKinematicBallWithItsActivatorAndEffects) {
    engine::Engine engine;
    Setting setting;
    const BallCatalogue catalogue =
        BallCatalogue::FromJson({{"balls", {GoodBall(4, "Test", "Unique")}}}, "t");
    const std::vector<FallObjectData> list = catalogue.RegisterAll(engine.GetResources(), setting);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Id(), 4);
    // Compares addresses: the entry refers to the template stored under "Balls/" plus the ball's
    // name, not to a copy.
    EXPECT_EQ(list[0].fallObject, engine.GetResources().FindTemplate("Balls/Test"));
    engine::SceneObject& ball = engine.Instantiate(list[0].FallObject());
    auto* fallObject = ball.GetComponent<FallObject>();
    ASSERT_NE(fallObject, nullptr);
    EXPECT_EQ(ball.GetLayer(), utils::LayerNames::BALL_INT);
    EXPECT_TRUE(fallObject->GetRigidbody()->IsKinematic());
    // The definition's height of 9 becomes the starting y of the instance.
    EXPECT_FLOAT_EQ(ball.GetTransform().GetPosition().y, 9.0f);
    EXPECT_EQ(fallObject->GetFallObjectType(), FallObjectData::FallObjectTypes::Unique);
    EXPECT_EQ(fallObject->GetSprite(), list[0].sprite) << "the shop's icon and the ball's are one";
    EXPECT_NE(fallObject->GetModel(), nullptr);
    auto* activator = fallObject->GetBreakableObjectPiecesActivator();
    ASSERT_NE(activator, nullptr);
    EXPECT_TRUE(activator->GetSceneObject().CompareTag(utils::TagNames::ACTİVATOR));
    EXPECT_EQ(activator->GetSceneObject().GetLayer(), utils::LayerNames::IGNORE_RAYCAST_INT);
    EXPECT_TRUE(activator->sphereCollider->IsTrigger());
    EXPECT_EQ(fallObject->rockParticle.size(), 1u);
    EXPECT_FALSE(fallObject->feverModeParticle->GetSceneObject().IsActiveSelf());
}

// A scene load after the first reuses the run's templates: the entries it reads point at what the
// first registration made, and a catalogue never registered is an error naming the missing path.
TEST(BallCatalogueTest, EntriesPointAtTheRegisteredTemplatesAndNameAMissingOne) {
    engine::Engine engine;
    Setting setting;
    const BallCatalogue catalogue = BallCatalogue::FromJson(
        {{"balls", {GoodBall(4, "Test", "Unique"), GoodBall(7, "Other", "Legendary")}}}, "t");
    try {
        (void)catalogue.Entries(engine.GetResources());
        // Reached only if Entries didn't throw.
        ADD_FAILURE() << "no template is registered yet";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("\"Balls/Test\""), std::string::npos) << error.what();
    }
    const std::vector<FallObjectData> registered = catalogue.RegisterAll(engine.GetResources(), setting);
    const std::vector<FallObjectData> read = catalogue.Entries(engine.GetResources());
    ASSERT_EQ(read.size(), 2u);
    // Templates, models and sprites are compared by identity, so building a second set of equal
    // templates would fail here.
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(read[i].name);
        EXPECT_EQ(read[i].Id(), registered[i].Id());
        EXPECT_EQ(read[i].fallObjectType, registered[i].fallObjectType);
        EXPECT_EQ(read[i].sprite, registered[i].sprite);
        EXPECT_EQ(read[i].iconColour, registered[i].iconColour);
        EXPECT_EQ(read[i].fallObject, registered[i].fallObject);
        EXPECT_EQ(read[i].model, registered[i].model);
        EXPECT_NE(read[i].model, nullptr);
    }
    EXPECT_EQ(read[1].fallObject, engine.GetResources().FindTemplate("Balls/Other"));
    // A ball's model is a template of its own, stored beneath the ball's path.
    EXPECT_EQ(read[1].model, engine.GetResources().FindTemplate("Balls/Other/Model"));
}

TEST(FallObjectSkinControllerTest, CatalogueLookUps) {
    engine::Engine engine;
    auto& object = engine.CreateObject("Skins");
    object.SetActive(false); // filled before it wakes, as the scene builder does
    auto& skins = object.AddComponent<FallObjectSkinController>();
    auto entry = [](int id, FallObjectData::FallObjectTypes type, const char* name) {
        FallObjectData data;
        data.id = id;
        data.fallObjectType = type;
        data.name = name;
        return data;
    };
    using T = FallObjectData::FallObjectTypes;
    // Id 1 appears twice, at indexes 1 and 4, to show which of the two each look-up picks.
    skins.fallObjectDataList = {entry(0, T::Common, "first"), entry(1, T::Unique, "u1"),
                                entry(2, T::Legendary, "l"), entry(3, T::Unique, "u2"),
                                entry(1, T::Unique, "u1 again")};
    // Points into the list, so it has to be set after the list is assigned; assigning again could
    // leave it dangling.
    skins.usingFallObjectData = &skins.fallObjectDataList[0];
    object.SetActive(true);
    // The unique list is filled on waking, in list order and without merging repeated ids: u1, u2,
    // u1 again.
    ASSERT_EQ(skins.uniqueFallObjectDataList.size(), 3u);
    EXPECT_EQ(skins.uniqueFallObjectDataList[1]->name, "u2");

    skins.ChangeBall(2);
    EXPECT_EQ(skins.usingFallObjectData->name, "l");
    skins.ChangeBall(42);
    EXPECT_EQ(skins.usingFallObjectData->name, "l") << "an unknown id keeps the ball in use";
    skins.ChangeBall(1);
    EXPECT_EQ(skins.usingFallObjectData->name, "u1 again") << "the last entry with the id wins";

    EXPECT_EQ(skins.GetFallObjectData(1)->name, "u1") << "the first entry with the id";
    EXPECT_EQ(skins.GetFallObjectData(9), nullptr);
    // Marks only the first entry with the id, index 1, matching GetFallObjectData rather than
    // ChangeBall.
    skins.EnableProductOwnership(1);
    EXPECT_TRUE(skins.fallObjectDataList[1].HasFallObject);
    EXPECT_FALSE(skins.fallObjectDataList[4].HasFallObject);
    EXPECT_EQ(&skins.GetFallObjectDataList(), &skins.fallObjectDataList);
    // The ball in use is still "u1 again", whose template pointer the helper never set.
    EXPECT_THROW((void)skins.GetFallTemplate(), std::logic_error) << "the entry has no template";
}
