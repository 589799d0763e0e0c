// The ball shop in the game scene: opening and closing it from its buttons, buying a common ball
// with exactly its price, unlocking unique and legendary balls with finished videos, choosing the
// ball in use, and the cards and records after the program starts again.

#include <fstream>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/render/MeshFilter.h"
#include "engine/services/EventLog.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/data/Setting.h"
#include "game/economy/shop/ProductCard.h"
#include "game/economy/shop/ShopFixture.h"
#include "game/economy/shop/ShowroomEntity.h"
#include "game/economy/shop/Tab.h"
#include "game/entities/ball/FallObjectController.h"
#include "game/entities/camera/SetOnScreen.h"
#include "game/save/FallObjectInitialState.h"

namespace shoptest {
namespace {

// The shipped shop lists: Stone (0, owned at first), Dice (2) for 300 and Weight (3) for 750
// coins; Mace (1) unique; Chain Ball (6) legendary after 3 videos.
constexpr int STONE = 0;
constexpr int DICE = 2;
constexpr int WEIGHT = 3;
constexpr int MACE = 1;
constexpr int CHAIN_BALL = 6;

class ShopControllerTest : public ShopFixture {
protected:
    game::ProductCard& CardOf(int id) { return *Object(Card(id) + "Slot").GetComponent<game::ProductCard>(); }
    bool Locked(int id) { return CardOf(id).lockImage->IsActiveSelf(); }
    bool Framed(int id) { return CardOf(id).selectedProductFrame->IsActiveSelf(); }
    // The ids of the cards whose frame shows, over the three tabs.
    std::vector<int> FramedCards() {
        std::vector<int> framed;
        for (game::Tab* tab :
             std::vector<game::Tab*>{Shop().commonTab, Shop().uniqueTab, Shop().legendaryTab}) {
            for (game::ProductCard* card : tab->Cards) {
                if (card->selectedProductFrame->IsActiveSelf()) {
                    framed.push_back(card->GetProductId());
                }
            }
        }
        return framed;
    }
    bool _started = false;
    void OpenShop() {
        Press("ShopButton");
        ASSERT_TRUE(Shop().IsShopOpen());
    }
    // A tap on the level's blocks, as the autoplay player would drop a ball.
    void TapTheBlocks() {
        Engine().GetSystem<engine::Input>()->QueueTap(game::AutoPlayer::ChooseTapPoint(Scene()));
        Frames(2);
    }
    float BallsLeft() { return Scene().GetFallObjectController().GetBallCount(); }
    std::string ShowroomModel() {
        const engine::Transform& table = Object("Turntable").GetTransform();
        return table.GetChildCount() == 1 ? table.GetChild(0).GetSceneObject().GetName() : "none";
    }
    std::vector<nlohmann::json> ShopTransactions() {
        std::vector<nlohmann::json> events;
        std::ifstream in(engine::EventLog::PathIn(dir.Path()));
        for (std::string line; std::getline(in, line);) {
            auto event = nlohmann::json::parse(line);
            if (event.value("event", "") == "transaction" && event.value("source", "") == "shop") {
                events.push_back(std::move(event));
            }
        }
        return events;
    }
};

TEST_F(ShopControllerTest, OpensOverTheShowroomWithoutLettingTapsDropAndClosesAgain) {
    Start(300, engine::AdPolicy::Finish);
    WaitForVideo(); // the boosters show while a video is ready
    ASSERT_TRUE(Shown("ExtraBallButton"));
    ASSERT_FALSE(Shown("ShopPanel"));

    OpenShop();
    EXPECT_TRUE(Shown("ShopPanel"));
    EXPECT_FALSE(Shown("ShopButton"));
    EXPECT_TRUE(Shown("CommonPage"));
    EXPECT_FALSE(Shown("UniquePage"));
    EXPECT_FALSE(Shown("LegendaryPage"));
    EXPECT_TRUE(Shown("ShopCamera"));
    EXPECT_FALSE(Shown("LevelPanel"));
    EXPECT_FALSE(Shown("UpgradeMassButton"));
    EXPECT_FALSE(Shown("ExtraBallButton"));
    EXPECT_FALSE(Shown("FeverButton"));
    const float balls = BallsLeft();
    TapTheBlocks();
    EXPECT_FALSE(Mediator().IsGameStarted());
    EXPECT_EQ(BallsLeft(), balls);

    Press("ShopCloseButton");
    EXPECT_FALSE(Shown("ShopPanel"));
    EXPECT_TRUE(Shown("ShopButton"));
    EXPECT_FALSE(Shown("ShopCamera"));
    EXPECT_TRUE(Shown("StartCamera"));
    EXPECT_TRUE(Shown("LevelPanel"));
    EXPECT_TRUE(Shown("UpgradeMassButton"));
    EXPECT_TRUE(Shown("ExtraBallButton"));
    // Closed, the first tap starts play and drops; the way into the shop goes with it.
    TapTheBlocks();
    EXPECT_TRUE(Mediator().IsGameStarted());
    EXPECT_EQ(BallsLeft(), balls - 1.0f);
    EXPECT_FALSE(Shown("ShopButton"));
}

TEST_F(ShopControllerTest, TheTabHeadersShowOnePageAtATimeAndLeavingCommonClearsThePrice) {
    Start(1000);
    OpenShop();
    Press(Card(DICE));
    EXPECT_EQ(TextOf("UnlockPriceText"), "300");
    EXPECT_TRUE(Interactable("UnlockButton"));
    Press("LegendaryTabButton");
    EXPECT_TRUE(Shown("LegendaryPage"));
    EXPECT_FALSE(Shown("CommonPage"));
    EXPECT_FALSE(Shown("UniquePage"));
    Press("CommonTabButton");
    EXPECT_EQ(TextOf("UnlockPriceText"), "-");
    EXPECT_FALSE(Interactable("UnlockButton")); // a purchase needs a fresh tap on a card
}

// Exactly the price buys; one coin less leaves the unlock button dead and changes nothing.
struct BuyCase {
    int coins;
    bool bought;
};

// Names the case in test output instead of printing its bytes.
void PrintTo(const BuyCase& c, std::ostream* out) {
    *out << c.coins << " coins, " << (c.bought ? "bought" : "refused");
}

class CommonPurchaseTest : public ShopControllerTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(CommonPurchaseTest, BuysWithExactlyThePriceAndRefusesOneCoinLess) {
    const BuyCase c = GetParam();
    Start(c.coins);
    OpenShop();
    Press(Card(DICE));
    EXPECT_EQ(TextOf("UnlockPriceText"), "300");
    EXPECT_EQ(Interactable("UnlockButton"), c.bought);
    EXPECT_EQ(BallInUse(), STONE); // tapping a ball not owned does not choose it
    Object("UnlockButton").GetComponent<engine::Button>()->Click();
    Shop().OnClickCommonProductUnlockButton(DICE); // even asked directly, the coins decide
    Frames(1);

    EXPECT_EQ(Preferences().GetCoins(), c.bought ? 0 : c.coins);
    EXPECT_EQ(Ball(DICE).HasFallObject, c.bought);
    EXPECT_EQ(StoredOwned(DICE), c.bought);
    EXPECT_EQ(BallInUse(), c.bought ? DICE : STONE);
    EXPECT_EQ(StoredProgress()["usedFallObjectSkinIndex"], c.bought ? DICE : STONE);
    EXPECT_EQ(Locked(DICE), !c.bought);
    EXPECT_EQ(FramedCards(),
              std::vector<int>{c.bought ? DICE : DICE}); // the card tapped, or bought and in use
    const auto transactions = ShopTransactions();
    if (c.bought) {
        ASSERT_EQ(transactions.size(), 1u);
        EXPECT_EQ(transactions[0]["type"], "common_ball_2");
        EXPECT_EQ(transactions[0]["amount"], 300);    // the balance before paying
        EXPECT_EQ(transactions[0]["finalAmount"], 0); // and after
        EXPECT_FALSE(Interactable("UnlockButton"));
    } else {
        EXPECT_TRUE(transactions.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Coins, CommonPurchaseTest,
                         ::testing::Values(BuyCase{300, true}, BuyCase{299, false}),
                         [](const auto& info) { return info.param.bought ? "ExactPrice" : "OneCoinLess"; });

// One finished video owns a unique ball and puts it in use; a skipped one changes nothing.
struct VideoCase {
    engine::AdPolicy policy;
    bool unlocked;
};

void PrintTo(const VideoCase& c, std::ostream* out) {
    *out << engine::AdService::PolicyName(c.policy) << (c.unlocked ? ", unlocked" : ", still locked");
}

class UniqueVideoTest : public ShopControllerTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(UniqueVideoTest, OneFinishedVideoOwnsTheBallAndPutsItInUse) {
    const VideoCase c = GetParam();
    Start(0, c.policy);
    WaitForVideo();
    OpenShop();
    Press("UniqueTabButton");
    EXPECT_TRUE(Locked(MACE));
    EXPECT_EQ(CardOf(MACE).productImage->GetColor(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)); // a silhouette
    Press(Card(MACE)); // not owned: selected, but neither shown nor chosen
    EXPECT_EQ(BallInUse(), STONE);
    Press(Card(MACE) + "AdButton");
    Frames(2); // the video's result arrives at the end of a frame

    EXPECT_EQ(Ball(MACE).HasFallObject, c.unlocked);
    EXPECT_EQ(StoredOwned(MACE), c.unlocked);
    EXPECT_EQ(StoredVideos(MACE), c.unlocked ? 1 : 0);
    EXPECT_EQ(BallInUse(), c.unlocked ? MACE : STONE);
    EXPECT_EQ(Locked(MACE), !c.unlocked);
    EXPECT_EQ(CardOf(MACE).GetSceneObject().GetComponent<game::UniqueProductCard>()->adButton->IsActiveSelf(),
              !c.unlocked); // a counted video leaves no video button
}

INSTANTIATE_TEST_SUITE_P(Results, UniqueVideoTest,
                         ::testing::Values(VideoCase{engine::AdPolicy::Finish, true},
                                           VideoCase{engine::AdPolicy::Skip, false}),
                         [](const auto& info) { return info.param.unlocked ? "Finished" : "Skipped"; });

TEST_F(ShopControllerTest, ASkinCompletedButDeclinedIsOwnedYetWaitsForItsVideoBeforeUse) {
    Start(0, engine::AdPolicy::Finish);
    // What completing Mace's skin and declining the claim leaves: owned, no video counted.
    game::FallObjectInitialState& state = Scene().GetFallObjectInitialState();
    state.hasProductSaveDataList.push_back(game::HasProductSaveData{MACE});
    game::FallObjectInitialStateSaver(Store()).SaveFallObjectInitialState(state);
    LoadGame();
    WaitForVideo();
    OpenShop();
    Press("UniqueTabButton");
    EXPECT_FALSE(Locked(MACE));
    EXPECT_EQ(CardOf(MACE).productImage->GetColor(), Ball(MACE).iconColour); // in colour
    EXPECT_TRUE(Shown(Card(MACE) + "AdButton"));
    Press(Card(MACE));
    EXPECT_EQ(BallInUse(), STONE);
    EXPECT_EQ(Object("Turntable").GetTransform().GetChild(0).GetSceneObject().GetName(), "Model Mace");

    Press(Card(MACE) + "AdButton");
    Frames(2);
    EXPECT_EQ(BallInUse(), MACE);
    EXPECT_EQ(StoredVideos(MACE), 1);
    EXPECT_FALSE(Shown(Card(MACE) + "AdButton"));
    // The video's start and completion reach the analytics log with the stored level.
    std::vector<std::string> claims;
    std::ifstream in(engine::EventLog::PathIn(dir.Path()));
    for (std::string line; std::getline(in, line);) {
        const auto event = nlohmann::json::parse(line);
        const std::string name = event.value("name", "");
        if (name.rfind("rewarded_claim_ball_store", 0) == 0) {
            claims.push_back(name + "@" + std::to_string(event.value("level", -1)));
        }
    }
    EXPECT_EQ(claims, (std::vector<std::string>{"rewarded_claim_ball_store_start@2",
                                                "rewarded_claim_ball_store_completed@2"}));
}

TEST_F(ShopControllerTest, ALegendaryBallTakesItsCountOfFinishedVideosKeptAcrossRestarts) {
    Start(0, engine::AdPolicy::Finish);
    auto watchOne = [this] {
        WaitForVideo();
        OpenShop();
        Press("LegendaryTabButton");
        Press(Card(CHAIN_BALL) + "AdButton");
        Frames(2);
    };
    watchOne();
    EXPECT_EQ(TextOf("AdValues"), "1/3");
    EXPECT_FALSE(Ball(CHAIN_BALL).HasFallObject);
    EXPECT_EQ(StoredVideos(CHAIN_BALL), 1);

    Restart();
    EXPECT_EQ(Shop().legendaryFallObjectShopDataList.front().NumberOfAdsWatched, 1);
    watchOne();
    EXPECT_EQ(TextOf("AdValues"), "2/3");
    EXPECT_TRUE(Locked(CHAIN_BALL));

    Restart();
    watchOne();
    EXPECT_TRUE(Ball(CHAIN_BALL).HasFallObject);
    EXPECT_TRUE(StoredOwned(CHAIN_BALL));
    EXPECT_EQ(StoredVideos(CHAIN_BALL), 3);
    EXPECT_EQ(BallInUse(), CHAIN_BALL);
    EXPECT_FALSE(Locked(CHAIN_BALL));
    EXPECT_FALSE(Shown(Card(CHAIN_BALL) + "AdButton"));
    EXPECT_EQ(FramedCards(), std::vector<int>{CHAIN_BALL});

    // Owned, it takes no more videos.
    const int videos = StoredVideos(CHAIN_BALL);
    Shop().OnClickLegendaryProductWatchAdButton(CHAIN_BALL);
    Frames(2);
    EXPECT_EQ(StoredVideos(CHAIN_BALL), videos);
}

TEST_F(ShopControllerTest, ChoosingAnOwnedBallPutsItInUseForTheNextDropAndALockedOneDoesNot) {
    Start(300);
    OpenShop();
    Press(Card(DICE));
    Press("UnlockButton"); // Dice owned and in use
    Press(Card(STONE));
    EXPECT_EQ(BallInUse(), STONE);
    EXPECT_EQ(StoredProgress()["usedFallObjectSkinIndex"], STONE);
    EXPECT_EQ(FramedCards(), std::vector<int>{STONE});
    Press(Card(DICE));
    EXPECT_EQ(BallInUse(), DICE);
    Press(Card(WEIGHT)); // not owned
    Press("LegendaryTabButton");
    Press(Card(CHAIN_BALL)); // not owned
    EXPECT_EQ(BallInUse(), DICE);
    EXPECT_EQ(StoredProgress()["usedFallObjectSkinIndex"], DICE);
    EXPECT_EQ(Object("Turntable").GetTransform().GetChildCount(), 1u);

    Press("ShopCloseButton");
    TapTheBlocks();
    ASSERT_EQ(BallsLeft(), 1.0f);
    EXPECT_NE(Find("Ball Dice"), nullptr);
    EXPECT_EQ(Find("Ball Stone"), nullptr);
}

TEST_F(ShopControllerTest, CardsShowOwnershipAndTheBallInUseAfterARestart) {
    Start(300);
    OpenShop();
    Press(Card(DICE));
    Press("UnlockButton");
    Restart();
    EXPECT_EQ(BallInUse(), DICE); // the next level's ball is the one chosen
    OpenShop();
    EXPECT_FALSE(Locked(STONE));
    EXPECT_FALSE(Locked(DICE));
    EXPECT_TRUE(Locked(WEIGHT));
    EXPECT_EQ(FramedCards(), std::vector<int>{DICE});
    EXPECT_EQ(Object("Turntable").GetTransform().GetChild(0).GetSceneObject().GetName(), "Model Dice");
    EXPECT_EQ(TextOf("ShowroomNameText"), "Dice");
}

TEST_F(ShopControllerTest, ABrokenProgressRecordFallsBackToTheFirstBallAndKeepsTheText) {
    Start(300);
    OpenShop();
    Press(Card(DICE));
    Press("UnlockButton");
    Store().SetString(game::FallObjectInitialStateSaver::KEY, "{\"usedFallObjectSkinIndex\":\"two\"");
    Store().Save();
    ::testing::internal::CaptureStderr();
    Restart();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Store().GetString(std::string(game::FallObjectInitialStateSaver::KEY) + ".broken"),
              "{\"usedFallObjectSkinIndex\":\"two\"");
    EXPECT_EQ(BallInUse(), STONE);
    EXPECT_FALSE(Ball(DICE).HasFallObject);
    OpenShop();
    EXPECT_TRUE(Locked(DICE));
    EXPECT_FALSE(Locked(STONE));
    EXPECT_EQ(FramedCards(), std::vector<int>{STONE});
    EXPECT_EQ(Preferences().GetCoins(), 0); // the other record keeps the payment
}

TEST_F(ShopControllerTest, AFillRefreshesTheEntriesAndAppendsABallTheListsLack) {
    Start(0);
    // A designer list without Weight: the fill adds it at the end of its tab, at no price.
    auto& common = Shop().commonFallObjectShopDataList;
    common.erase(common.begin() + 2);
    ASSERT_EQ(common[2].id, 9);
    // Two records for Chain Ball: the last one's count is the one shown.
    game::FallObjectInitialState& state = Scene().GetFallObjectInitialState();
    state.adWatchedProductDataList.push_back({CHAIN_BALL, 1});
    state.adWatchedProductDataList.push_back({CHAIN_BALL, 2});
    Ball(DICE).HasFallObject = true;
    Shop().FillFallObjectShopDataLists();
    ASSERT_EQ(common.size(), 4u);
    EXPECT_EQ(common[3].id, WEIGHT);
    EXPECT_EQ(common[3].price, 0);
    EXPECT_TRUE(common[1].HasFallObject); // Dice, refreshed from the catalogue
    EXPECT_EQ(Shop().legendaryFallObjectShopDataList.front().NumberOfAdsWatched, 2);
    EXPECT_EQ(Shop().uniqueFallObjectShopDataList.size(), 10u); // the ten unique balls, none appended twice
}

// The showroom shows the ball of the card tapped last, in every tab, and stays on it when the
// cards are listed again after a video; the tuning's switch brings back the ball in use.
struct ShowroomCase {
    const char* what;
    const char* tab;
    int id;
    bool follows; // the tuning's showroomShowsSelectedBall
    const char* afterTap;
    const char* afterVideo; // "" without a video
};

void PrintTo(const ShowroomCase& c, std::ostream* out) {
    *out << c.what;
}

class ShowroomFollowsTest : public ShopControllerTest, public ::testing::WithParamInterface<ShowroomCase> {};

TEST_P(ShowroomFollowsTest, TheShowroomShowsTheCardTapped) {
    const ShowroomCase c = GetParam();
    Start(0, engine::AdPolicy::Finish);
    Engine().GetProjectContainer().Resolve<game::Setting>("setting").showroomShowsSelectedBall = c.follows;
    WaitForVideo();
    OpenShop();
    EXPECT_EQ(ShowroomModel(), "Model Stone");
    Press(c.tab);
    Press(Card(c.id));
    EXPECT_EQ(ShowroomModel(), c.afterTap);
    EXPECT_EQ(BallInUse(), STONE) << "a ball not owned is shown, not chosen";
    if (c.follows) {
        EXPECT_EQ(TextOf("ShowroomNameText"), Ball(c.id).name);
    }
    if (std::string(c.afterVideo).empty()) {
        return;
    }
    Press(Card(c.id) + "AdButton");
    Frames(2); // the video's result arrives at the end of a frame
    EXPECT_EQ(ShowroomModel(), c.afterVideo);
    EXPECT_EQ(Object("Turntable").GetTransform().GetChildCount(), 1u) << "one model at a time";
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, ShowroomFollowsTest,
    ::testing::Values(
        ShowroomCase{"CommonNotOwned", "CommonTabButton", WEIGHT, true, "Model Weight", ""},
        ShowroomCase{"UniqueNotOwned", "UniqueTabButton", MACE, true, "Model Mace", "Model Mace"},
        ShowroomCase{"LegendaryOneVideoOfThree", "LegendaryTabButton", CHAIN_BALL, true, "Model Chain Ball",
                     "Model Chain Ball"},
        ShowroomCase{"UniqueSwitchedOff", "UniqueTabButton", MACE, false, "Model Stone", "Model Mace"},
        ShowroomCase{"LegendarySwitchedOff", "LegendaryTabButton", CHAIN_BALL, false, "Model Chain Ball",
                     "Model Stone"}),
    [](const auto& info) { return std::string(info.param.what); });

// The unlock button says what is true: the price of a ball to buy, "IN USE" once bought or when an
// owned ball is chosen, and the price again for the next ball to buy.
TEST_F(ShopControllerTest, TheUnlockButtonSaysInUseAfterAPurchaseAndOffersTheNextBall) {
    struct Step {
        const char* press;
        bool inUse;
        const char* price; // read while the offer shows
        bool interactable;
    };
    const Step steps[] = {
        {"ProductCard2", false, "300", true},  // Dice, affordable
        {"UnlockButton", true, "", false},     // bought: owned and in use
        {"ProductCard3", false, "750", false}, // Weight, too dear now
        {"ProductCard2", true, "", false},     // Dice again, owned
        {"ProductCard0", true, "", false},     // Stone, owned from the start
    };
    Start(300);
    OpenShop();
    EXPECT_TRUE(Shown("UnlockOffer"));
    EXPECT_FALSE(Shown("UnlockInUseText"));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.press);
        Press(step.press);
        EXPECT_EQ(Shown("UnlockInUseText"), step.inUse);
        EXPECT_EQ(Shown("UnlockOffer"), !step.inUse);
        if (step.inUse) {
            EXPECT_EQ(TextOf("UnlockInUseText"), "IN USE");
        } else {
            EXPECT_EQ(TextOf("UnlockText"), "UNLOCK");
            EXPECT_EQ(TextOf("UnlockPriceText"), step.price);
        }
        EXPECT_EQ(Interactable("UnlockButton"), step.interactable);
    }
    EXPECT_EQ(Preferences().GetCoins(), 0);
    Press("UniqueTabButton");
    Press("CommonTabButton");
    EXPECT_TRUE(Shown("UnlockOffer")) << "a fresh page offers nothing until a card is tapped";
    EXPECT_EQ(TextOf("UnlockPriceText"), "-");
}

// The ball's name plate leaves the pedestal and the bobbing ball in sight on every phone shape.
TEST_F(ShopControllerTest, TheNamePlateCoversNeitherThePedestalNorTheBall) {
    const glm::ivec2 sizes[] = {{540, 960}, {390, 844}, {720, 1280}, {1170, 2532}};
    for (const glm::ivec2 size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        if (_started) {
            LoadGame();
        } else {
            Start(0);
            _started = true;
        }
        Engine().GetSystem<engine::Screen>()->SetSize(size.x, size.y);
        OpenShop();
        Press("LegendaryTabButton");
        Press(Card(CHAIN_BALL)); // the tallest model: its chain rises over the ball
        Frames(2);
        const engine::Camera& camera = *Object("Main Camera").GetComponent<engine::Camera>();
        ASSERT_EQ(camera.screenSize, glm::vec2(size));
        const glm::mat4 view = game::SetOnScreen::RestingViewProjection(
            camera, *Object("ShopCamera").GetComponent<engine::VirtualCamera>());
        // The corners of a renderer's mesh box, in the world, raised by `lift`.
        auto corners = [](const engine::SceneObject& object, float lift) {
            const engine::Bounds box = object.GetComponent<engine::MeshFilter>()->GetMesh()->GetBounds();
            const glm::mat4& toWorld = object.GetTransform().GetLocalToWorldMatrix();
            std::vector<glm::vec3> points;
            for (int i = 0; i < 8; ++i) {
                const glm::vec3 local{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                                      (i & 4) ? box.max.z : box.min.z};
                points.push_back(glm::vec3(toWorld * glm::vec4(local, 1.0f)) + glm::vec3(0.0f, lift, 0.0f));
            }
            return points;
        };
        std::vector<glm::vec3> pedestal = corners(Object("Pedestal"), 0.0f);
        const std::vector<glm::vec3> base = corners(Object("PedestalBase"), 0.0f);
        pedestal.insert(pedestal.end(), base.begin(), base.end());
        const glm::vec2 screen(size);
        const engine::Rect pedestalRect = game::SetOnScreen::Bounds(view, pedestal, 0.0f, screen);
        const engine::Rect plate =
            Object("ShowroomName").GetComponent<engine::RectTransform>()->GetScreenRect();
        // The model's own points wherever the bob takes it (a round ball leaves its box's corners
        // empty): from where it is now down and up by the bob's height.
        const engine::SceneObject& model = Object("Turntable").GetTransform().GetChild(0).GetSceneObject();
        const auto* mesh = model.GetComponent<engine::MeshFilter>();
        ASSERT_NE(mesh, nullptr);
        int ballPointsUnder = 0;
        for (const float lift : {-game::ShowroomEntity::BOB_HEIGHT, 0.0f, game::ShowroomEntity::BOB_HEIGHT}) {
            for (const engine::MeshVertex& vertex : mesh->GetMesh()->GetVertices()) {
                const glm::vec4 world =
                    model.GetTransform().GetLocalToWorldMatrix() * glm::vec4(vertex.position, 1.0f) +
                    glm::vec4(0.0f, lift, 0.0f, 0.0f);
                const glm::vec4 clip = view * world;
                const glm::vec2 seen = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
                ballPointsUnder += clip.w > 0.0f && plate.Contains(seen) ? 1 : 0;
            }
        }
        ASSERT_GT(pedestalRect.Width(), 0.0f);
        EXPECT_FALSE(plate.Overlaps(pedestalRect))
            << "plate " << plate.min.x << ".." << plate.max.x << ", " << plate.min.y << ".." << plate.max.y
            << "; pedestal " << pedestalRect.min.x << ".." << pedestalRect.max.x << ", " << pedestalRect.min.y
            << ".." << pedestalRect.max.y;
        EXPECT_EQ(ballPointsUnder, 0) << "the plate hides part of the ball";
        const engine::Rect onScreen{{0.0f, 0.0f}, screen};
        EXPECT_TRUE(onScreen.Contains(plate.min) && onScreen.Contains(plate.max)) << "the plate shows whole";
        Press("ShopCloseButton");
    }
}

// Every card of every tab shows whole on the sheet, clear of the page's button or hint below the
// cards and of the other cards (the unique tab holds a card for every skin).
TEST_F(ShopControllerTest, EveryTabsCardsFitOnTheSheetAboveItsButtonOrHint) {
    const struct {
        const char* header;
        const char* below; // the page's button or hint under the cards
    } tabs[] = {{"CommonTabButton", "UnlockButton"},
                {"UniqueTabButton", "UniqueHint"},
                {"LegendaryTabButton", "LegendaryHint"}};
    const glm::ivec2 sizes[] = {{540, 960}, {390, 844}};
    Start(0);
    for (const glm::ivec2 size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Engine().GetSystem<engine::Screen>()->SetSize(size.x, size.y);
        LoadGame();
        OpenShop();
        const engine::Rect sheet = Object("ShopSheet").GetComponent<engine::RectTransform>()->GetScreenRect();
        for (const auto& tab : tabs) {
            SCOPED_TRACE(tab.header);
            Press(tab.header);
            const engine::Rect below =
                Object(tab.below).GetComponent<engine::RectTransform>()->GetScreenRect();
            std::vector<engine::Rect> cards;
            for (game::Tab* page :
                 std::vector<game::Tab*>{Shop().commonTab, Shop().uniqueTab, Shop().legendaryTab}) {
                if (!page->IsShowcaseShown()) {
                    continue;
                }
                for (const game::ProductCard* card : page->Cards) {
                    cards.push_back(
                        card->GetSceneObject().GetComponent<engine::RectTransform>()->GetScreenRect());
                }
            }
            ASSERT_FALSE(cards.empty());
            for (std::size_t i = 0; i < cards.size(); ++i) {
                const engine::Rect& card = cards[i];
                EXPECT_TRUE(sheet.Contains(card.min) && sheet.Contains(card.max)) << "card " << i;
                EXPECT_GT(card.min.y, below.max.y) << "card " << i << " over the page's foot";
                for (std::size_t j = i + 1; j < cards.size(); ++j) {
                    const engine::Rect& other = cards[j];
                    EXPECT_FALSE(card.Overlaps(other)) << "cards " << i << " and " << j;
                }
            }
        }
        Press("ShopCloseButton");
    }
}

} // namespace
} // namespace shoptest
