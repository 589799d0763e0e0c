/*
 * Checks how a level is prepared before play: the design tool builds the block set from its
 * template, then the setter derives break thresholds and ball mass from the upgrades, copies the
 * ball count and paints blocks, sky, fog and floor. Templates have to be registered and references
 * assigned before InjectAll, and a design has to be run before the setter can work on its blocks.
 * Upgrades, thresholds and theme index sit in the shared state and carry over from one call to the
 * next, which several tests use on purpose. The last tests play the first level to its end and
 * place previews of coming levels.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/GradientSky.h"
#include "engine/render/MeshRenderer.h"
#include "game/entities/PlayFixture.h"
#include "game/entities/ball/FallObject.h"
#include "game/entities/blocks/DecoyMaterialChanger.h"
#include "game/entities/blocks/NextFallObjectDecoyPlacer.h"
#include "game/entities/camera/CameraShaker.h"
#include "game/entities/play/DesignTool.h"
#include "game/entities/play/FallAndBreakableObjectSetter.h"
#include "game/flow/Level.h"
#include "utils/LayerNames.h"

using namespace game;

namespace {

class LevelSetUpTest : public playtest::PlayFixture {
protected:
    LevelSetUpTest() {
        setter = &Bound<FallAndBreakableObjectSetter>("FallAndBreakableObjectSetter");
        design = designTool; // the fixture's, injected and run here
        // Added to the fixture's list so that InjectAll covers the design tool along with the
        // setter.
        bound.push_back(design);
    }

    // One block set "Two" of two blocks with the default thresholds, registered as a template.
    void RegisterTwoBlocks() {
        BlockSetData data;
        data.name = "Two";
        data.pieceSize = 0.25f;
        data.themeMaterials = {glm::vec4(0.1f), glm::vec4(0.2f), glm::vec4(0.3f), glm::vec4(0.4f)};
        data.blocks = {playtest::GridBlock("A", 2, 1), playtest::GridBlock("B", 2, 1, {2.0f, 0.0f, 0.0f})};
        // The path made here has to equal the "BlockSets/Two" that the tests pass to Load, since
        // the design tool finds the template by that path.
        engine.GetResources().RegisterTemplate(BlockSet::TemplatePath("Two"),
                                               BlockSet::MakeTemplate(data, setting));
    }

    void Load(const char* blockSet, utils::EnumHolder::BreakableObjectMaterialType type =
                                        utils::EnumHolder::BreakableObjectMaterialType::Stone) {
        Level level;
        level.breakableObjects = blockSet;
        level.materialType = type;
        design->RunDesign(level);
    }

    FallAndBreakableObjectSetter* setter = nullptr;
    DesignTool* design = nullptr;
};

} // namespace

TEST_F(LevelSetUpTest, ThresholdsAndBallMassFromTheUpgrades) {
    RegisterTwoBlocks();
    InjectAll();
    Load("BlockSets/Two");
    // First run: fakeMass 1, speed 0, no previous maximum: thresholds 1 to 5, balls of mass 1.
    setter->SetObjects();
    // The first threshold is the player's power, fakeMass + speed = 1, and the others follow in
    // steps of one. The ball's mass is the number of thresholds that the power reaches, here 1.
    EXPECT_EQ(state->massForBreakFromLastBreakableObjectList, (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(state->maxMassForBreakFromLastBreakableObject, 5.0f);
    // The request is cleared once it is served, so a repeated call keeps the same thresholds until
    // another level is won.
    EXPECT_FALSE(state->setMassForBreakableObject);
    EXPECT_FLOAT_EQ(controller->GetMass(), 1.0f);
    EXPECT_FLOAT_EQ(controller->GetSpeed(), 0.0f);
    for (BreakableObject* block : design->GetBreakableObjectController()->currentBreakableObjects) {
        EXPECT_EQ(block->fakeMassListForTakeDamage, (std::vector<float>{1, 2, 3, 4, 5}));
    }

    struct Case {
        float fakeMass;
        float speed;
        bool newThresholds; // a won level asks for them
        std::vector<float> thresholds;
        float mass;
    };
    // P is fakeMass + speed. New thresholds start at P, but no higher than one above the previous
    // maximum: P = 3 after a maximum of 5 starts at 3, while P = 10 after a maximum of 7 starts at
    // 8. Mass counts the thresholds reached, so 10 against 8 to 12 gives 3. Past the last
    // threshold it jumps to 100, and 7.5 against a first threshold of 8 gives 0.
    const Case cases[] = {
        {3.0f, 0.0f, false, {1, 2, 3, 4, 5}, 3.0f},       // two mass upgrades
        {3.0f, 0.0f, true, {3, 4, 5, 6, 7}, 1.0f},        // after a won level with P = 3
        {8.0f, 2.0f, true, {8, 9, 10, 11, 12}, 3.0f},     // P = 10, previous maximum 7
        {11.0f, 2.0f, false, {8, 9, 10, 11, 12}, 100.0f}, // P = 13 is past the last threshold
        {5.0f, 2.5f, false, {8, 9, 10, 11, 12}, 0.0f},    // below the first threshold
    };
    // The rows depend on their order, because each starts from the thresholds and maximum that the
    // row before left in the state.
    for (const Case& c : cases) {
        state->fakeMass = c.fakeMass;
        state->speed = c.speed;
        if (c.newThresholds) {
            state->setMassForBreakableObject = true;
            state->massForBreakFromLastBreakableObjectList.clear(); // as the won level's check does
        }
        setter->SetObjects();
        EXPECT_EQ(state->massForBreakFromLastBreakableObjectList, c.thresholds)
            << c.fakeMass << "+" << c.speed;
        EXPECT_FLOAT_EQ(controller->GetMass(), c.mass) << c.fakeMass << "+" << c.speed;
        // Only the whole part of the speed reaches the controller: 2.5 becomes 2.
        EXPECT_FLOAT_EQ(controller->GetSpeed(), std::trunc(c.speed));
    }
    // The last row left a mass of 0, so the 100 can only come from fever mode.
    setter->UseFeverMode();
    EXPECT_FLOAT_EQ(controller->GetMass(), 100.0f) << "fever mode, whatever the thresholds";
    EXPECT_TRUE(controller->useFeverMode);
}

TEST_F(LevelSetUpTest, BallCountExtraBallAndIncome) {
    RegisterTwoBlocks();
    InjectAll();
    Load("BlockSets/Two");
    state->ballCount = 3;
    // Copies the stored count into the controller. The extra ball is added to that copy
    // afterwards, so this call has to come first.
    setter->SetBallCount();
    EXPECT_FLOAT_EQ(controller->GetBallCount(), 3.0f);
    setter->IncreaseBallCount();
    EXPECT_EQ(state->ballCount, 3) << "the extra ball is for this level, not the stored count";
    EXPECT_FLOAT_EQ(controller->GetBallCount(), 4.0f);
    // One purchase moves the cost index and the multiplier together.
    setter->Income();
    EXPECT_EQ(state->currentIncomeCostIndex, 1);
    EXPECT_FLOAT_EQ(state->currentIncomeMultiplier, 1.1f);
    EXPECT_EQ(setter->GetBreakableObject(),
              design->GetBreakableObjectController()->currentBreakableObjects[0]);
}

TEST_F(LevelSetUpTest, BlocksArePaintedWithTheLevelsMaterialAndTheThemeColoursTheWorld) {
    RegisterTwoBlocks();
    auto& sky = engine.CreateObject("Sky").AddComponent<engine::GradientSky>();
    setter->gradientSkyObjects = {&sky};
    // Each of the four themes gets its own value, 0, 0.1, 0.2 and 0.3, so a wrong index shows up
    // as a wrong colour.
    for (int i = 0; i < 4; ++i) {
        const float v = static_cast<float>(i) / 10.0f;
        setter->gradients.push_back(engine::Gradient::Vertical(glm::vec4(v), glm::vec4(1.0f)));
        setter->fogColor.push_back(glm::vec4(v, 0.0f, 0.0f, 1.0f));
        setter->floorColor.push_back(glm::vec4(0.0f, v, 0.0f, 1.0f));
    }
    auto fog = std::make_shared<engine::Material>("Fog", engine::MaterialShader::FogPlane);
    setter->fogMeshRenderers = {&engine.CreateObject("Fog").AddComponent<engine::MeshRenderer>(fog)};
    auto floor = std::make_shared<engine::Material>("Floor");
    // The renderer carries two materials, and the checks look at the second one, which has to take
    // the theme's floor colour.
    setter->floorMeshRenderers = {&engine.CreateObject("Floor").AddComponent<engine::MeshRenderer>(
        std::vector<engine::MaterialRef>{std::make_shared<engine::Material>("Base"), floor})};
    // Chosen before the level is loaded, so that the set-up paints with theme 2.
    state->materialIndex = 2;
    InjectAll();
    Load("BlockSets/Two", utils::EnumHolder::BreakableObjectMaterialType::Gold);
    Frames(2);
    BreakableObject& block = *design->GetBreakableObjectController()->currentBreakableObjects[0];
    // The material type serves as an index into the block's material list, where Gold is 4.
    EXPECT_EQ(block.GetPieceMeshRenderers()[0]->GetMaterial(), block.breakableObjectMaterials[4]) << "Gold";
    EXPECT_EQ(block.GetComponent<engine::MeshRenderer>()->GetMaterial(), block.breakableObjectMaterials[4])
        << "the block's own renderer, whose material the debris takes";
    EXPECT_EQ(sky.GetGradient().Evaluate(0.0f), setter->gradients[2].Evaluate(0.0f));
    EXPECT_EQ(fog->GetColor(engine::Material::FOG_COLOR), setter->fogColor[2]);
    EXPECT_EQ(floor->GetColor(), setter->floorColor[2]);

    // Leaving a won level draws another theme and fades the fog and floor to it in 2 seconds.
    state->setMassForBreakableObject = true;
    // The new theme index is drawn within this call, while the colours need frames to follow. It
    // has to differ from 2 and stay within the four themes.
    setter->SetFogColorForLevelPass();
    const int next = state->materialIndex;
    EXPECT_NE(next, 2);
    EXPECT_GE(next, 0);
    EXPECT_LT(next, 4);
    // A little longer than the two-second fade, so fog and floor have reached their colours. The
    // sky still holds theme 2.
    Seconds(2.1f);
    EXPECT_EQ(fog->GetColor(engine::Material::FOG_COLOR), setter->fogColor[static_cast<std::size_t>(next)]);
    EXPECT_EQ(sky.GetGradient().Evaluate(0.0f), setter->gradients[2].Evaluate(0.0f))
        << "the sky changes with the next level";
    state->setMassForBreakableObject = false;
    setter->SetFogColorForLevelPass();
    EXPECT_EQ(state->materialIndex, next) << "a lost level keeps its theme";
}

TEST(LevelSetUpThemes, ARedrawnThemeIsNeverThePreviousOne) {
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        // The arguments are the previous theme, the number of themes and the seed. With 200 seeds
        // a draw that could return 2 would almost surely do so at least once.
        const int drawn = FallAndBreakableObjectSetter::GetRandomMaterial(2, 4, seed);
        EXPECT_TRUE(drawn == 0 || drawn == 1 || drawn == 3) << drawn;
    }
    // With a single theme the rule of avoiding the previous one can't be kept, so the same index
    // comes back.
    EXPECT_EQ(FallAndBreakableObjectSetter::GetRandomMaterial(0, 1, 5), 0)
        << "one theme: nothing else to draw";
}

TEST_F(LevelSetUpTest, UnknownBlockSetIsAnErrorNamingThePath) {
    InjectAll();
    // The exception is caught by hand because its text is examined too. If Load returns normally,
    // FAIL records the failure and leaves the test.
    try {
        Load("BlockSets/Nowhere");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("BlockSets/Nowhere"), std::string::npos) << e.what();
    }
}

// A new player (no upgrades) wins level 1 with its two balls dropped on the block's centre.
TEST_F(LevelSetUpTest, LevelOneIsWonByANewPlayerWithTwoBallsOnTheCentre) {
    BlockSet::RegisterAll(engine.GetResources(), setting);
    const BallCatalogue catalogue = BallCatalogue::Load(engine.GetResources());
    // The ball data has to be in place before InjectAll. The pointer set next refers into this
    // vector, so the list must not grow or be replaced while it is in use.
    skins->fallObjectDataList = catalogue.RegisterAll(engine.GetResources(), setting);
    skins->usingFallObjectData = &skins->fallObjectDataList.front();
    const nlohmann::json& table = engine.GetResources().LoadJson("levels/table.json");
    // The table gives only the path of the level; the level itself is read from a second file.
    // Index 0 is the first level.
    const std::string path = table.at("levelPathsByIndex").at(0).at("_value").get<std::string>();
    const Level level = Level::FromJson(engine.GetResources().LoadJson(path), path);
    InjectAll();
    // Builds the block set first, since SetObjects hands the thresholds to its blocks. The coin
    // multiplier and the ball count are also in place before the first ball falls.
    design->RunDesign(level);
    finish->SetEarnCoinMultiplier(level.earnCoinMultiplier);
    setter->SetBallCount();
    setter->SetObjects();
    Frames(1);
    BreakableObjectController& set = *design->GetBreakableObjectController();
    // The bounds start inverted, so the first piece sets both of them. They cover the pieces'
    // positions and not their outer edges, which is enough to find the middle.
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (BreakableObject* block : set.currentBreakableObjects) {
        for (engine::MeshRenderer* piece : block->GetPieceMeshRenderers()) {
            low = glm::min(low, piece->GetTransform().GetPosition());
            high = glm::max(high, piece->GetTransform().GetPosition());
        }
    }
    const glm::vec3 centre = (low + high) * 0.5f;
    for (int ball = 0; ball < 2; ++ball) {
        // A null result means that no ball was dropped; stopping here keeps that from being
        // mistaken for a lost level.
        ASSERT_NE(controller->TriggerFalling(centre.x, centre.z, skins->GetFallTemplate()), nullptr);
        Seconds(2.0f);
    }
    // With the two seconds in the loop, the second ball has six seconds to bring down what it can
    // before the result is read.
    Seconds(4.0f);
    // Exactly one result may exist in the two lists together. The next line depends on this: when
    // finished is empty, failed must have an entry.
    ASSERT_EQ(finished.size() + failed.size(), 1u) << "the level ends after its balls";
    const int collapse = finished.empty() ? failed[0].second : finished[0].second;
    EXPECT_EQ(finished.size(), 1u) << path << ": collapse " << collapse << " of " << set.GetTotalPiece()
                                   << " pieces";
}

TEST_F(LevelSetUpTest, PreviewsOfTheNextLevelsStandAtTheMarkersPaintedAndOutOfReach) {
    BlockSet::RegisterAll(engine.GetResources(), setting);
    RegisterTwoBlocks();
    auto& placer = Bound<NextFallObjectDecoyPlacer>("NextLevels");
    for (int i = 0; i < 2; ++i) {
        auto& marker = engine.CreateObject("Marker");
        // The markers stand at x = -20 and x = 20, both 40 units along z.
        marker.GetTransform().SetPosition({-20.0f + 40.0f * static_cast<float>(i), 0.0f, 40.0f});
        placer.referenceDecoyTransforms.push_back(&marker.GetTransform());
    }
    InjectAll();
    using Material = utils::EnumHolder::BreakableObjectMaterialType;
    Level inert; // a designed preview
    inert.decoyBreakableObjects = BlockSet::DecoyTemplatePath("Ziggurat");
    inert.materialType = Material::Gold;
    Level full; // a whole block set used as a preview
    full.decoyBreakableObjects = "BlockSets/Two";
    full.materialType = Material::Iron;
    // Three levels for two markers: the third has no place and has to be left out without an
    // error. The first two cover both kinds of template.
    const std::vector<Level> next{inert, full, inert};
    placer.PlaceDecoy(next);
    Frames(2);
    ASSERT_EQ(placer.GetDecoys().size(), 2u) << "one preview per marker";
    for (std::size_t i = 0; i < 2; ++i) {
        engine::SceneObject& decoy = *placer.GetDecoys()[i];
        EXPECT_EQ(decoy.GetTransform().GetPosition(), placer.referenceDecoyTransforms[i]->GetPosition());
        for (engine::Collider* collider : decoy.GetComponentsInChildren<engine::Collider>(true)) {
            // The whole block set brings working colliders with it, so placing it as a preview has
            // to switch them off.
            EXPECT_FALSE(collider->IsActiveAndEnabled()) << "preview " << i;
        }
        const auto changers = decoy.GetComponentsInChildren<DecoyMaterialChanger>(true);
        ASSERT_FALSE(changers.empty()) << "preview " << i;
        // The level's material type picks the entry in the preview's own material list, the same
        // scheme as for the real blocks.
        const auto type = static_cast<std::size_t>(next[i].materialType);
        for (engine::MeshRenderer* renderer : changers.front()->pieceMeshRenderers) {
            EXPECT_EQ(renderer->GetMaterial(), changers.front()->decoyBreakableObjectMaterials[type]);
        }
        // A tap's ray towards the preview meets nothing a ball could be dropped on.
        const glm::vec3 at = decoy.GetTransform().GetPosition() + glm::vec3(0.0f, 0.3f, 0.0f);
        // The ray starts 10 units above and 10 in front of a point just over the marker, so it
        // comes down at 45 degrees and points straight at the preview. Its mask holds only the
        // layer of breakable objects, so a hit on another layer doesn't count.
        const glm::vec3 from = at + glm::vec3(0.0f, 10.0f, -10.0f);
        EXPECT_FALSE(engine.GetSystem<engine::PhysicsWorld>()->Raycast(
            from, glm::normalize(at - from), engine::UNLIMITED_DISTANCE,
            1u << utils::LayerNames::BREAKABLE_OBJECT_INT))
            << "preview " << i;
    }
    // A default level names no preview template, and that is an error and not an empty place.
    // After the failed call the first preview's position still reads as the first marker's.
    EXPECT_THROW(placer.PlaceDecoy(std::vector<Level>{Level{}}), std::runtime_error);
    EXPECT_EQ(placer.GetFirstDecoyTransform(), placer.referenceDecoyTransforms[0]->GetPosition());
}
