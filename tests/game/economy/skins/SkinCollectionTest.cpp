// The skin collection in the game scene: the coming piece under the level's block, one piece per
// won level and none on a loss, a completed skin's ball owned and saved with the next skin started,
// stored skin indexes outside the skins, and the claim offer paying only for a finished video.

#include <algorithm>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/AdService.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameSceneFixture.h"
#include "game/StoredRecords.h"
#include "game/data/Setting.h"
#include "game/economy/skins/FallObjectSkin.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/economy/skins/FallObjectSkinPiece.h"
#include "game/economy/skins/SkinCatalogue.h"
#include "game/entities/ball/BallCatalogue.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/play/DesignTool.h"
#include "game/entities/play/FallAndBreakableObjectSetter.h"
#include "game/save/FallObjectInitialState.h"
#include "game/save/FallObjectInitialStateSaver.h"
#include "game/scenes/EarnSkinPopupBuilder.h"
#include "game/signals/CompleteSkinPiecesSignal.h"
#include "game/signals/EarnFallObjectSkinSignal.h"
#include "game/signals/LoseFallObjectSkinSignal.h"
#include "game/views/popups/EarnSkinPopup.h"

namespace projecttest {
namespace {

constexpr int BOMB_ID = 4; // the second unique ball of the catalogue: the first skin collected

class SkinCollectionTest : public GameSceneFixture {
protected:
    void LoadLevel() {
        Preferences().SetLevelIndex(1);
        Preferences().SetPlayCount(2); // past the first-play tutorials
        LoadGame();
    }
    // Loads a level, changes the stored record with `change`, and loads the level again.
    void LoadWithRecord(const std::function<void(game::FallObjectInitialState&)>& change) {
        LoadLevel();
        change(State());
        game::FallObjectInitialStateSaver(Store()).SaveFallObjectInitialState(State());
        LoadLevel();
    }
    engine::SettingsStore& Store() { return engine.GetProjectContainer().Resolve<engine::SettingsStore>(); }
    nlohmann::json StoredProgress() {
        return nlohmann::json::parse(Store().GetString(game::FallObjectInitialStateSaver::KEY));
    }
    game::FallObjectInitialState& State() { return Scene().GetFallObjectInitialState(); }
    game::FallObjectSkinController& Skins() { return Scene().GetFallObjectSkinController(); }
    engine::SignalBus& Bus() { return SceneContainer().Resolve<engine::SignalBus>(); }
    glm::vec3 BlockPosition() {
        return Scene().GetFallAndBreakableObjectSetter().GetBreakableObject()->GetTransform().GetPosition();
    }
    // Every piece of every skin that is showing.
    std::vector<std::pair<std::size_t, std::size_t>> ShownPieces() {
        std::vector<std::pair<std::size_t, std::size_t>> shown;
        for (std::size_t s = 0; s < Skins().fallObjectSkins.size(); ++s) {
            const auto& pieces = Skins().fallObjectSkins[s]->fallObjectSkinPieces;
            for (std::size_t p = 0; p < pieces.size(); ++p) {
                if (pieces[p]->GetSceneObject().IsActiveInHierarchy()) {
                    shown.emplace_back(s, p);
                }
            }
        }
        return shown;
    }
    game::FallObjectSkinPiece& Piece(std::size_t skin, std::size_t piece) {
        return *Skins().fallObjectSkins[skin]->fallObjectSkinPieces[piece];
    }
    // Ends the level at `collapse` without a drop and runs to the frame in which it ended.
    void EndLevelAt(int collapse) {
        auto& blocks = *Scene().GetDesignTool().GetBreakableObjectController();
        for (game::BreakableObject* block : blocks.currentBreakableObjects) {
            while (block->GetDamageTaken() < collapse || block->activePiece == 0.0f) {
                block->Damage();
            }
        }
        ASSERT_EQ(blocks.GetDamageTaken(), collapse);
        const int scene = engine.GetActiveScene()->GetHandle();
        Scene().GetFallObjectController().TriggerFinish();
        for (int i = 0;
             i < 300 && engine.GetActiveScene()->GetHandle() == scene && !Mediator().HasLevelEnded(); ++i) {
            Frames(1);
        }
    }
};

TEST_F(SkinCollectionTest, TheShippedSkinsAreTheUniqueBallsInCatalogueOrderAndEachHasItsPieces) {
    StartGameProject();
    LoadLevel();
    const auto& unique = Skins().uniqueFallObjectDataList;
    ASSERT_GE(Skins().fallObjectSkins.size(), 2u); // one beyond the never-collected first
    ASSERT_LE(Skins().fallObjectSkins.size(), unique.size());
    EXPECT_EQ(Skins().FindEarnedSkinID(1), BOMB_ID);
    for (const game::FallObjectSkin* skin : Skins().fallObjectSkins) {
        EXPECT_FALSE(skin->fallObjectSkinPieces.empty());
        EXPECT_GE(skin->skinPiecesCount, 1);
    }
    EXPECT_THROW(static_cast<void>(Skins().FindEarnedSkinID(static_cast<int>(unique.size()))),
                 std::out_of_range);
}

// Each skin's pieces wear the skin's ball: its material's colour and the paint of its mesh.
TEST_F(SkinCollectionTest, EverySkinsPiecesShowTheirBallsMaterialAndPaint) {
    StartGameProject();
    LoadLevel();
    const auto& unique = Skins().uniqueFallObjectDataList;
    const game::BallCatalogue balls = game::BallCatalogue::Load(engine.GetResources());
    for (std::size_t s = 0; s < Skins().fallObjectSkins.size(); ++s) {
        const auto ball =
            std::find_if(balls.balls.begin(), balls.balls.end(),
                         [&](const game::BallDefinition& b) { return b.id == unique[s]->Id(); });
        ASSERT_NE(ball, balls.balls.end());
        SCOPED_TRACE(ball->name);
        const engine::MeshRef model = game::MakeBallMesh(ball->mesh);
        std::vector<glm::vec4> paint = {glm::vec4(1.0f)}; // the cut faces show the bare material
        for (const engine::MeshVertex& v : model->GetVertices()) {
            paint.push_back(v.color);
        }
        for (const game::FallObjectSkinPiece* piece : Skins().fallObjectSkins[s]->fallObjectSkinPieces) {
            const auto* renderer = piece->GetSceneObject().GetComponentInChildren<engine::MeshRenderer>(true);
            ASSERT_NE(renderer, nullptr);
            EXPECT_EQ(renderer->GetMaterials().front()->GetColor(), ball->colour);
            const auto& vertices =
                renderer->GetSceneObject().GetComponent<engine::MeshFilter>()->GetMesh()->GetVertices();
            int unpainted = 0;
            for (const engine::MeshVertex& v : vertices) {
                // Cut points take a mix of the colours of one triangle; a piece of one paint keeps it.
                const bool known = std::any_of(paint.begin(), paint.end(), [&](const glm::vec4& c) {
                    return glm::all(glm::lessThan(glm::abs(c - v.color), glm::vec4(1e-3f)));
                });
                unpainted += known ? 0 : 1;
            }
            EXPECT_LT(unpainted, static_cast<int>(vertices.size()) / 10);
        }
    }
}

TEST_F(SkinCollectionTest, TenWinsOfTenPiecesShowPiecesOneToNineThenZeroAndCompleteTheSkin) {
    StartGameProject();
    LoadLevel();
    const game::FallObjectSkin& skin = *Skins().fallObjectSkins[1];
    ASSERT_EQ(skin.skinPiecesCount, 10);
    ASSERT_EQ(skin.fallObjectSkinPieces.size(), 10u);
    std::vector<int> order;
    float progress = 0.0f; // accumulated as the record stores it, in 32-bit floats
    for (int win = 0; win < 10; ++win) {
        order.push_back(skin.PieceIndex(progress));
        progress = 1.0f / 10.0f + progress;
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    EXPECT_GE(progress, 0.99f);
    // A broken stored progress starts from the first piece instead of an undefined conversion.
    EXPECT_EQ(skin.PieceIndex(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(skin.PieceIndex(1.0e30f), 0);
}

TEST_F(SkinCollectionTest, AWonLevelsPieceRisesSpinsAndVanishesThenThePopupOpensWithTheNewProgress) {
    StartGameProject();
    LoadLevel(); // a new player: skin 1, no progress
    ASSERT_EQ(State().nextFallObjectSkin, 1);
    // While the level is played the coming piece (piece 1) waits half a unit under the block.
    ASSERT_EQ(ShownPieces(), (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}}));
    game::FallObjectSkinPiece& piece = Piece(1, 1);
    const glm::vec3 block = BlockPosition();
    EXPECT_EQ(piece.GetTransform().GetPosition(), block - glm::vec3(0.0f, 0.5f, 0.0f));

    EndLevelAt(100);
    ASSERT_TRUE(Mediator().IsLastGameWon());
    EXPECT_EQ(ShownPieces(), (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}}));
    EXPECT_LT(piece.GetTransform().GetPosition().y, piece.high); // rising out of the block
    Seconds(game::FallObjectSkinPiece::RISE_TIME + 0.05);
    EXPECT_NEAR(piece.GetTransform().GetPosition().y, piece.high, 1e-4f);
    EXPECT_TRUE(piece.GetSceneObject().IsActiveInHierarchy()); // still spinning
    // The popup has not opened yet, but the piece was booked with the win.
    EXPECT_FLOAT_EQ(testing_support::ReadStoredRecords(dir.Settings()).progress->progressNewFallObjectSkin,
                    0.1f);

    Seconds(game::FallObjectSkinPiece::ANIMATION_TIME - game::FallObjectSkinPiece::RISE_TIME);
    EXPECT_FALSE(piece.GetSceneObject().IsActiveInHierarchy());
    EXPECT_FLOAT_EQ(Skins().GetSkinPieceProgress(1), 0.1f);
    // The popup's opening stored the skin's new progress: one piece for one win.
    EXPECT_EQ(StoredProgress()["progressNewFallObjectSkin"].get<float>(), 0.1f);
    EXPECT_EQ(StoredProgress()["nextFallObjectSkin"], 1);
}

TEST_F(SkinCollectionTest, AFailedLevelRevealsNoPiece) {
    StartGameProject();
    LoadLevel();
    const int scene = engine.GetActiveScene()->GetHandle();
    EndLevelAt(80);
    WaitOutFailNotice();
    ASSERT_NE(engine.GetActiveScene()->GetHandle(), scene); // the same level again
    EXPECT_EQ(StoredProgress()["progressNewFallObjectSkin"], 0.0f);
    EXPECT_EQ(StoredProgress()["nextFallObjectSkin"], 1);
    // The same piece still waits for the next win.
    EXPECT_EQ(ShownPieces(), (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}}));
}

TEST_F(SkinCollectionTest, ACompletedSkinsBallIsOwnedAndSavedAndTheNextSkinStarts) {
    StartGameProject();
    LoadWithRecord([](game::FallObjectInitialState& state) {
        state.progressNewFallObjectSkin = 0.0f;
        for (int win = 0; win < 10; ++win) {
            state.progressNewFallObjectSkin = 0.1f + state.progressNewFallObjectSkin;
        }
    });
    const float fakeMass = State().fakeMass;
    // The end-of-level popup's skin bar reached its end, and no video was ready to claim it.
    Bus().Fire(game::CompleteSkinPiecesSignal{});
    Bus().Fire(game::LoseFallObjectSkinSignal{});
    const nlohmann::json stored = StoredProgress();
    EXPECT_EQ(stored["progressNewFallObjectSkin"], 0.0f);
    EXPECT_EQ(stored["lastEarnedFallObjectSkin"], 1);
    EXPECT_EQ(stored["nextFallObjectSkin"], 2);
    EXPECT_EQ(stored["hasProductSaveDataList"].back()["ProductId"], BOMB_ID);
    EXPECT_EQ(stored["usedFallObjectSkinIndex"], 0); // declined: owned, not in use
    EXPECT_EQ(stored["adWatchedProductDataList"].size(), 1u);
    EXPECT_EQ(State().fakeMass, fakeMass);

    LoadLevel();
    EXPECT_TRUE(Skins().GetFallObjectData(BOMB_ID)->HasFallObject);
    // The next skin's first piece waits under the block.
    EXPECT_EQ(ShownPieces(), (std::vector<std::pair<std::size_t, std::size_t>>{{2, 1}}));
}

TEST_F(SkinCollectionTest, StoredSkinIndexesOutsideTheSkinsCountAsEverySkinCollected) {
    StartGameProject();
    LoadLevel();
    const auto skins = static_cast<int>(Skins().fallObjectSkins.size());
    // A negative stored index no longer reaches the readers: the record's range check makes it 0.
    for (const int index : {skins, skins + 5, 100000}) {
        SCOPED_TRACE(index);
        LoadWithRecord([index](game::FallObjectInitialState& state) {
            state.nextFallObjectSkin = index;
            state.lastEarnedFallObjectSkin = index;
            state.progressNewFallObjectSkin = 0.5f;
        });
        const std::size_t owned = State().hasProductSaveDataList.size();
        EXPECT_TRUE(ShownPieces().empty());
        EXPECT_EQ(Skins().GetSkinPieceProgress(index), 0.0f);
        // Neither a completion nor a claim reaches past the skins.
        Bus().Fire(game::CompleteSkinPiecesSignal{});
        Bus().Fire(game::EarnFallObjectSkinSignal{});
        EXPECT_EQ(State().nextFallObjectSkin, index);
        EXPECT_EQ(State().hasProductSaveDataList.size(), owned);
        EXPECT_EQ(State().usedFallObjectSkinIndex, 0);
        // A win opens the popup at once, without a skin bar: no piece, the progress unchanged.
        EndLevelAt(100);
        ASSERT_TRUE(Mediator().IsLastGameWon());
        Seconds(game::FallObjectSkinPiece::ANIMATION_TIME);
        EXPECT_TRUE(ShownPieces().empty());
        EXPECT_EQ(StoredProgress()["progressNewFallObjectSkin"], 0.5f);
        EXPECT_EQ(StoredProgress()["nextFallObjectSkin"], index);
    }
}

class EarnSkinPopupTest : public SkinCollectionTest {
protected:
    void SetUp() override {
        StartGameProject();
        ads = engine.GetSystem<engine::AdService>();
        ASSERT_NE(ads, nullptr);
    }
    // A level whose skin 1 has just completed, with the claim offer built into the popup canvas.
    game::EarnSkinPopup& CompleteAndOffer() {
        LoadLevel();
        Bus().Fire(game::CompleteSkinPiecesSignal{});
        const engine::ObjectTemplate offer{"Offer", [this](engine::SceneObject& root) {
                                               popup = &game::BuildEarnSkinPopup(
                                                   root, [](const char* term) { return std::string(term); });
                                           }};
        SceneContainer().InstantiateTemplate(offer,
                                             &engine.GetActiveScene()->Find("PopupCanvas")->GetTransform());
        Seconds(1.0); // the ad service has set up and a rewarded video has loaded
        popup->Show(engine::Sprite::Make(engine::SpriteShape::Circle));
        Frames(1);
        return *popup;
    }
    engine::SceneObject& Object(const char* name) { return *engine.GetActiveScene()->Find(name); }
    bool Shown(const char* name) { return Object(name).IsActiveInHierarchy(); }

    engine::AdService* ads = nullptr;
    game::EarnSkinPopup* popup = nullptr;
};

TEST_F(EarnSkinPopupTest, AFinishedVideoClaimsTheSkinWithTheMassBonusASkippedOrFailedOneDoesNot) {
    struct Case {
        engine::AdPolicy policy;
        bool claimed;
    };
    for (const Case c : {Case{engine::AdPolicy::Finish, true}, Case{engine::AdPolicy::Skip, false},
                         Case{engine::AdPolicy::Fail, false}}) {
        SCOPED_TRACE(engine::AdService::PolicyName(c.policy));
        ads->SetPolicy(c.policy);
        game::EarnSkinPopup& offer = CompleteAndOffer();
        ASSERT_TRUE(offer.IsAdLoaded());
        const float fakeMass = State().fakeMass;
        const std::size_t watched = State().adWatchedProductDataList.size();
        const int bonus = Scene().GetSetting().addedMassForEarnNewSkin;
        ASSERT_GT(bonus, 0);

        Object("EarnSkinClaimButton").GetComponent<engine::Button>()->Click();
        Frames(2); // the video's result comes at the end of a frame
        const nlohmann::json stored = StoredProgress();
        if (c.claimed) {
            EXPECT_EQ(State().fakeMass, fakeMass + static_cast<float>(bonus));
            EXPECT_EQ(stored["fakeMass"].get<float>(), fakeMass + static_cast<float>(bonus));
            EXPECT_EQ(stored["usedFallObjectSkinIndex"], BOMB_ID);
            EXPECT_EQ(Skins().usingFallObjectData->Id(), BOMB_ID);
            ASSERT_EQ(stored["adWatchedProductDataList"].size(), watched + 1);
            EXPECT_EQ(stored["adWatchedProductDataList"].back(),
                      (nlohmann::json{{"ProductId", BOMB_ID}, {"NumberOfAdsWatched", 1}}));
            EXPECT_FALSE(Shown("EarnSkinPopup"));
            EXPECT_FALSE(Shown("EarnSkinBackdrop"));
            // The next skin's coming piece is under the block with the new ball in use.
            const auto shown = ShownPieces();
            EXPECT_NE(std::find(shown.begin(), shown.end(), std::pair<std::size_t, std::size_t>{2, 1}),
                      shown.end());
        } else {
            EXPECT_EQ(State().fakeMass, fakeMass);
            EXPECT_EQ(stored["usedFallObjectSkinIndex"], 0);
            EXPECT_EQ(State().adWatchedProductDataList.size(), watched);
            EXPECT_TRUE(Shown("EarnSkinPopup")); // the offer stays open: claim may be pressed again
            EXPECT_TRUE(Shown("EarnSkinClaimButton"));
        }
        // The ball is owned whatever the video did.
        EXPECT_EQ(stored["hasProductSaveDataList"].back()["ProductId"], BOMB_ID);
        Store().DeleteKey(game::FallObjectInitialStateSaver::KEY); // the next case starts afresh
    }
}

TEST_F(EarnSkinPopupTest, NoThanksShowsAfterTheFiveSecondCountdownAndLetsTheSkinGo) {
    ads->SetPolicy(engine::AdPolicy::Finish);
    game::EarnSkinPopup& offer = CompleteAndOffer();
    EXPECT_TRUE(Shown("EarnSkinPopup"));
    EXPECT_TRUE(Shown("EarnSkinBackdrop"));
    EXPECT_TRUE(Shown("EarnSkinClaimButton"));
    EXPECT_FALSE(Shown("EarnSkinNoThanksButton"));
    Seconds(game::EarnSkinPopup::COUNTDOWN_TIME - 0.2);
    EXPECT_FALSE(Shown("EarnSkinNoThanksButton"));
    EXPECT_GT(offer.timer->GetFillAmount(), 0.0f);
    Seconds(0.3);
    EXPECT_EQ(offer.timer->GetFillAmount(), 0.0f);
    ASSERT_TRUE(Shown("EarnSkinNoThanksButton"));

    const float fakeMass = State().fakeMass;
    Object("EarnSkinNoThanksButton").GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(Shown("EarnSkinPopup"));
    EXPECT_FALSE(Shown("EarnSkinBackdrop"));
    EXPECT_EQ(State().fakeMass, fakeMass);
    EXPECT_EQ(StoredProgress()["usedFallObjectSkinIndex"], 0);
    EXPECT_EQ(StoredProgress()["hasProductSaveDataList"].back()["ProductId"], BOMB_ID);
}

TEST(SkinCatalogueTest, BrokenSkinDataIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({})", "\"skins\""},
        {R"({"skins": [{"skinPiecesCount": 10, "cut": "Wedges", "scale": 1, "pieces": [{"high": 3}]}]})",
         "\"ball\""},
        {R"({"skins": [{"ball": 1, "skinPiecesCount": 0, "cut": "Wedges", "scale": 1, "pieces": [{"high": 3}]}]})",
         "\"skinPiecesCount\""},
        {R"({"skins": [{"ball": 1, "skinPiecesCount": 10, "cut": "Cubes", "scale": 1, "pieces": [{"high": 3}]}]})",
         "\"cut\""},
        {R"({"skins": [{"ball": 1, "skinPiecesCount": 10, "cut": "Bands", "scale": 0, "pieces": [{"high": 3}]}]})",
         "\"scale\""},
        {R"({"skins": [{"ball": 1, "skinPiecesCount": 10, "cut": "Bands", "scale": 1, "pieces": []}]})",
         "\"pieces\""},
        {R"({"skins": [{"ball": 1, "skinPiecesCount": 10, "cut": "Bands", "scale": 1, "pieces": [{"high": "up"}]}]})",
         "\"high\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            static_cast<void>(game::SkinCatalogue::FromJson(nlohmann::json::parse(c.json), "skins.json"));
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("skins.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
}

TEST(SkinCatalogueTest, APieceOfTheCutHoldsOnlyTheTrianglesOfItsOwnWedge) {
    // A ring of four triangles, one in each quarter around the up axis.
    std::vector<engine::MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    const glm::vec3 centres[] = {{1, 0, 0.5f}, {-0.5f, 0, 1}, {-1, 0, -0.5f}, {0.5f, 0, -1}};
    for (const glm::vec3& c : centres) {
        for (const glm::vec3 offset :
             {glm::vec3(0.05f, 0, 0), glm::vec3(-0.05f, 0, 0.05f), glm::vec3(0, 0.1f, 0)}) {
            indices.push_back(static_cast<std::uint32_t>(vertices.size()));
            vertices.push_back({c + offset, {0, 1, 0}, glm::vec4(1.0f)});
        }
    }
    const engine::Mesh model("ring", vertices, indices);
    for (int piece = 0; piece < 4; ++piece) {
        SCOPED_TRACE(piece);
        const engine::MeshRef cut = game::SkinCatalogue::CutPiece(model, game::SkinCut::Wedges, piece, 4);
        ASSERT_EQ(cut->GetIndices().size(), 3u);
        ASSERT_EQ(cut->GetVertices().size(), 3u);
        EXPECT_EQ(cut->GetVertices()[0].position, vertices[static_cast<std::size_t>(piece) * 3].position);
    }
}

// A cut piece is a solid part of the ball: its triangles cut along the piece's sides and the cuts
// closed, so that its volume is the same whichever point it is measured from (an open shell's is
// not) and the pieces' volumes add up to the ball's.
TEST(SkinCatalogueTest, APieceIsAClosedPartOfTheModelAndThePiecesMakeTheWhole) {
    // Six times the volume of the mesh as seen from `from`; the same from every point only when closed.
    auto volume = [](const engine::Mesh& mesh, glm::vec3 from) {
        const auto& v = mesh.GetVertices();
        const auto& i = mesh.GetIndices();
        double sum = 0.0;
        for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
            sum += glm::dot(v[i[t]].position - from,
                            glm::cross(v[i[t + 1]].position - from, v[i[t + 2]].position - from));
        }
        return sum / 6.0;
    };
    const engine::MeshRef sphere = engine::meshes::MakeSphere(0.5f, 24, 16);
    const double whole = volume(*sphere, glm::vec3(0.0f));
    ASSERT_GT(whole, 0.5);
    const struct {
        game::SkinCut cut;
        int count;
    } cases[] = {{game::SkinCut::Wedges, 10}, {game::SkinCut::Bands, 10}, {game::SkinCut::Wedges, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cut == game::SkinCut::Wedges ? "wedges of " : "bands of ") +
                     std::to_string(c.count));
        double sum = 0.0;
        for (int piece = 0; piece < c.count; ++piece) {
            SCOPED_TRACE(piece);
            const engine::MeshRef cut = game::SkinCatalogue::CutPiece(*sphere, c.cut, piece, c.count);
            const double atCentre = volume(*cut, glm::vec3(0.0f));
            const double aside = volume(*cut, glm::vec3(0.3f, -0.7f, 0.45f));
            EXPECT_NEAR(aside, atCentre, whole * 1e-3) << "the piece is not closed";
            EXPECT_GT(atCentre, 0.0) << "its faces turn outwards";
            if (c.cut == game::SkinCut::Wedges) {
                EXPECT_NEAR(atCentre, whole / c.count, whole * 0.01);
            }
            sum += atCentre;
        }
        EXPECT_NEAR(sum, whole, whole * 1e-3);
    }
}

} // namespace
} // namespace projecttest
