/*
 * Builds the shop's two halves, a panel with its open button in the interface and a showroom with
 * its own camera in the world, and joins them through ShopController. BuildGameShop loads the
 * lists, picks the booster controllers and calls BuildShop, then stores the results in the
 * container, the game manager and the game view. Inside BuildShop the order matters: the card
 * templates are registered before the panel looks them up, and the showroom comes after the panel
 * because it is given a label from there. The panel, its pages and the shop camera all start
 * switched off.
 */
#include "game/scenes/ShopBuilder.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/di/Container.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/economy/boosters/ExtraBallInGameController.h"
#include "game/economy/boosters/FeverController.h"
#include "game/economy/shop/ProductCard.h"
#include "game/economy/shop/ShopController.h"
#include "game/economy/shop/ShopLists.h"
#include "game/economy/shop/ShowroomEntity.h"
#include "game/economy/shop/Tab.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/entities/camera/CameraEntity.h"
#include "game/flow/GameManager.h"
#include "game/scenes/BoosterViewBuilder.h"
#include "game/scenes/ProductCardBuilder.h"
#include "game/scenes/UiBuilding.h"
#include "game/scenes/WorldBuilding.h"
#include "game/views/GameIcons.h"
#include "game/views/GameView.h"
#include "game/views/popups/RateUsView.h"

namespace game {

using namespace ui_building;

namespace {

// -- palette
constexpr glm::vec4 SHEET{0.11f, 0.13f, 0.21f, 0.97f};
constexpr glm::vec4 SHEET_EDGE{0.30f, 0.36f, 0.55f, 1.0f};
constexpr glm::vec4 TAB_IDLE{0.20f, 0.23f, 0.34f, 1.0f};
constexpr glm::vec4 TAB_TEXT{0.84f, 0.87f, 0.95f, 1.0f};
constexpr glm::vec4 FRAME_GOLD{1.0f, 0.80f, 0.18f, 1.0f};
constexpr glm::vec4 TAB_SELECTED{0.98f, 0.56f, 0.14f, 1.0f};
constexpr glm::vec4 BUY_GREEN{0.30f, 0.76f, 0.36f, 1.0f};
constexpr glm::vec4 COIN_GOLD{1.0f, 0.82f, 0.22f, 1.0f};
constexpr glm::vec4 CLOSE_RED{0.90f, 0.32f, 0.30f, 1.0f};
constexpr glm::vec4 NAME_PLATE{0.11f, 0.13f, 0.21f, 0.9f};
constexpr glm::vec4 PILL{0.05f, 0.07f, 0.12f, 0.45f};
constexpr glm::vec4 HINT{0.70f, 0.74f, 0.86f, 1.0f};
constexpr glm::vec4 INVISIBLE{0.0f, 0.0f, 0.0f, 0.0f};

constexpr glm::vec2 TOP_LEFT{0.0f, 1.0f};
constexpr glm::vec2 TOP{0.5f, 1.0f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
constexpr glm::vec2 BOTTOM_RIGHT{1.0f, 0.0f};

constexpr float SHEET_HEIGHT = 560.0f;
constexpr float BANNER_HEIGHT = 40.0f; // the ad banner along the screen's bottom
constexpr float HEADER_Y = -44.0f;     // tab headers, from the sheet's top
constexpr glm::vec2 HEADER_SIZE{156.0f, 54.0f};
// Leaves 8 units between headers 156 wide; the three of them span 2 * 164 + 156 = 484 of the 540
// units.
constexpr float HEADER_SPACING = 164.0f;
// The headers reach down to 44 + 27 = 71 under the sheet's top, so the cards begin 19 units below
// them.
constexpr float CONTENT_TOP = 90.0f; // cards start this far under the sheet's top
constexpr glm::vec2 CARD_GAP{16.0f, 16.0f};

// The showroom stands to the left of the level with the shop camera looking away from it, so that
// only floor and sky are behind the ball; the sun lights the side of the ball the camera sees.
const glm::vec3 SHOWROOM_POSITION{-40.0f, 0.0f, 0.0f};
constexpr float PEDESTAL_HEIGHT = 0.5f;
constexpr float TURNTABLE_HEIGHT = 1.05f; // above the floor, the ball's centre at the bottom of the bob
// From the showroom: below the ball, so that the ball shows above the sheet.
const glm::vec3 SHOP_LOOK{0.0f, -0.55f, 0.0f};
// Counted from the look target, which is at (-40, -0.55, 0) in the world. The camera therefore
// stands at (-34.4, 1.65, 0) and looks along negative x, slightly downwards, with the level behind
// it.
const glm::vec3 SHOP_CAMERA_OFFSET{5.6f, 2.2f, 0.0f};

// -- panel ------------------------------------------------------------------------------------

template <class T>
T& BuildTab(engine::SceneObject& sheet, engine::SceneObject& tabs, const char* name, const char* term,
            float x, const Translate& translate, ShopController& shop) {
    // Every object of the tab is named from this prefix, for example "CommonTabButton" and
    // "CommonPage", so changing the name renames them all.
    const std::string prefix = name;
    auto& header = Pinned(sheet, prefix + "TabButton", TOP, {x, HEADER_Y}, HEADER_SIZE);
    auto& headerButton = RoundedButton(header, TAB_IDLE, 0.5f);
    auto& selected = Stretched(header, prefix + "TabSelected");
    // Made before the label, so that the highlight lies under the text when it is switched on.
    Decor(selected, engine::Sprite::MakeRounded(0.5f), TAB_SELECTED);
    selected.SetActive(false);
    LineLabel(Stretched(header, prefix + "TabText"), translate(term), 22.0f, TAB_TEXT);

    auto& page = Stretched(tabs, prefix + "Page");
    // Leaves the top of the page free for the headers, which belong to the sheet and not to the
    // page. Cards are to be placed under this object.
    auto& content = Stretched(page, prefix + "Content", {0.0f, 0.0f}, {0.0f, -CONTENT_TOP});
    auto& tab = page.AddComponent<T>();
    tab.shopController = &shop;
    // The component sits on the very object it has as its showcase. The press that opens the page
    // is therefore bound to the header, which is outside the page and stays active while the page
    // is off.
    tab.showcase = &page;
    tab.contentParent = &content.GetTransform();
    tab.headerSelected = &selected;
    tab.cardSize = PRODUCT_CARD_SIZE;
    tab.cardGap = CARD_GAP;
    headerButton.AddListener([&tab] { tab.EnableShowcase(); });
    // No page is open after building; one appears only after a call such as EnableShowcase.
    page.SetActive(false);
    return tab;
}

// Puts one centred line between 20 and 60 above the page's bottom edge, a band the cards have to
// leave free.
void Hint(engine::SceneObject& page, const std::string& name, const std::string& text) {
    auto& hint = LineLabel(Pinned(page, name, BOTTOM, {0.0f, 40.0f}, {480.0f, 40.0f}), text, 22.0f, HINT);
    hint.alignment = engine::TextAlign::Center;
}

// Builds one button with two looks laid over each other, the offer with its price and the in-use
// text, and gives both to the tab. Needs a tab that BuildTab has already made, since the button
// goes on its page.
void BuildUnlockButton(engine::SceneObject& page, CommonTab& tab, const Translate& translate) {
    auto& unlock = Pinned(page, "UnlockButton", BOTTOM, {0.0f, 56.0f}, {300.0f, 72.0f});
    auto& button = RoundedButton(unlock, BUY_GREEN, 0.5f);
    auto& offer = Stretched(unlock, "UnlockOffer");
    LineLabel(Pinned(offer, "UnlockText", {0.0f, 0.5f}, {78.0f, 0.0f}, {130.0f, 40.0f}),
              translate("shop_unlock"), 28.0f, WHITE);
    FittedDecor(Pinned(offer, "UnlockCoinIcon", {1.0f, 0.5f}, {-118.0f, 0.0f}, {34.0f, 34.0f}), icons::Coin(),
                COIN_GOLD);
    auto& price = LineLabel(Pinned(offer, "UnlockPriceText", {1.0f, 0.5f}, {-56.0f, 0.0f}, {84.0f, 40.0f}),
                            CommonTab::NO_PRICE, 28.0f, WHITE);
    // Left aligned so that the first digit stays next to the coin however long the price is. The
    // coin ends 199 and the price begins 202 from the button's left edge.
    price.alignment = engine::TextAlign::Left;
    auto& inUse = Stretched(unlock, "UnlockInUseText");
    LineLabel(inUse, translate("shop_in_use"), 28.0f, WHITE);
    button.AddListener([&tab] { tab.OnClickToUnlockButton(); });
    tab.button = &button;
    tab.priceText = &price;
    tab.offer = &offer;
    tab.inUse = &inUse;
    // Has to stay last, after the four fields above are set, so that the call can rely on them. Up
    // to this point both looks are switched on.
    tab.OnDisableShowCase();
}

// Returns the showroom's name label because the showroom does not exist yet; BuildShop passes it
// on later. The card templates must be registered before this call.
engine::Text& BuildPanel(engine::SceneObject& shopObject, ShopController& shop, engine::Resources& resources,
                         const Translate& translate) {
    auto& panel = Stretched(shopObject, "ShopPanel");
    // Takes every press the cards and buttons do not, so no tap reaches the game while it is open.
    panel.AddComponent<engine::Image>().SetColor(INVISIBLE);
    shop.shopPanel = &panel;

    auto& title = Pinned(panel, "ShopTitle", TOP_LEFT, {184.0f, -46.0f}, {176.0f, 60.0f});
    Decor(title, engine::Sprite::MakeRounded(0.5f), PILL);
    LineLabel(Stretched(title, "ShopTitleText"), translate("shop_title"), 32.0f, WHITE);

    // The name of the ball on the showroom, under the title and clear of the ball's bob and the
    // pedestal, which the middle of the screen shows whatever its shape.
    auto& name = Pinned(panel, "ShowroomName", TOP_LEFT, {106.0f, -118.0f}, {180.0f, 48.0f});
    Decor(name, engine::Sprite::MakeRounded(0.5f), NAME_PLATE);
    engine::Text& nameText = LineLabel(Stretched(name, "ShowroomNameText"), "", 26.0f, WHITE);

    // Over the sheet's top right corner, clear of the settings gear and the coins.
    auto& close =
        Pinned(panel, "ShopCloseButton", BOTTOM_RIGHT, {-44.0f, SHEET_HEIGHT + 44.0f}, {62.0f, 62.0f});
    // The button's centre is at 560 + 44 = 604 and it is 62 high, so its lower edge is at 573, 13
    // units over the visible sheet.
    auto& closeDisc = close.AddComponent<engine::Image>();
    closeDisc.sprite = engine::Sprite::Make(engine::SpriteShape::Circle);
    closeDisc.SetColor(CLOSE_RED);
    closeDisc.preserveAspect = true;
    FittedDecor(Stretched(close, "ShopCloseCross", {18.0f, 18.0f}, {-18.0f, -18.0f}),
                engine::Sprite::Make(engine::SpriteShape::Cross), WHITE);
    close.AddComponent<engine::Button>().AddListener([&shop] { shop.ToggleShopPanel(); });

    // Down to the screen's bottom edge; its pages keep clear of the ad banner's strip.
    auto& sheet = Pinned(panel, "ShopSheet", BOTTOM, {0.0f, SHEET_HEIGHT * 0.5f - 30.0f},
                         {540.0f, SHEET_HEIGHT + 60.0f});
    // The sheet is 620 high with its centre at 250, so it runs from 60 below the screen's edge up
    // to 560. This keeps the rounded bottom corners out of sight.
    Decor(sheet, engine::Sprite::MakeRounded(0.08f), SHEET_EDGE);
    // Inset by 4 at the top only, so the sheet's edge colour shows as a thin line along its upper
    // border.
    Decor(Stretched(sheet, "ShopSheetFill", {0.0f, 0.0f}, {0.0f, -4.0f}), engine::Sprite::MakeRounded(0.08f),
          SHEET);
    // The lower inset is 60 for the part of the sheet below the screen plus 40 for the banner, so
    // pages end 40 above the screen's edge. There is none at the top, because each tab's content
    // already leaves room for the headers.
    auto& pages = Stretched(sheet, "ShopPages", {0.0f, 60.0f + BANNER_HEIGHT}, {0.0f, 0.0f});

    shop.commonTab =
        &BuildTab<CommonTab>(sheet, pages, "Common", "shop_common", -HEADER_SPACING, translate, shop);
    shop.uniqueTab = &BuildTab<UniqueTab>(sheet, pages, "Unique", "shop_unique", 0.0f, translate, shop);
    shop.legendaryTab =
        &BuildTab<LegendaryTab>(sheet, pages, "Legendary", "shop_legendary", HEADER_SPACING, translate, shop);
    // The tabs keep the addresses of the registered templates, so those must stay in the resources
    // for as long as the shop is used.
    shop.commonTab->commonProductCard = &resources.GetTemplate(COMMON_PRODUCT_CARD_PATH);
    shop.uniqueTab->uniqueProductCard = &resources.GetTemplate(UNIQUE_PRODUCT_CARD_PATH);
    shop.legendaryTab->legendaryProductCard = &resources.GetTemplate(LEGENDARY_PRODUCT_CARD_PATH);
    BuildUnlockButton(*shop.commonTab->showcase, *shop.commonTab, translate);
    // Every unique ball is a skin to collect: four smaller cards a row fit them all above the hint.
    shop.uniqueTab->columns = 4;
    // Scales a card from 146 to about 108 units, so four take about 432 of the 540 and leave room
    // for the gaps.
    shop.uniqueTab->cardScale = 0.74f;
    // Replaces the wider gap that BuildTab gave to all the tabs.
    shop.uniqueTab->cardGap = {10.0f, 10.0f};
    Hint(*shop.uniqueTab->showcase, "UniqueHint", translate("shop_hint_unique"));
    Hint(*shop.legendaryTab->showcase, "LegendaryHint", translate("shop_hint_legendary"));
    panel.SetActive(false);
    return nameText;
}

// A child of the shop object and not of the panel, so it remains when the panel is off. It calls
// the same toggle as the close button, so opening and closing both go through one method.
void BuildShopButton(engine::SceneObject& shopObject, ShopController& shop, const Translate& translate) {
    auto& button = Pinned(shopObject, "ShopButton", TOP_LEFT, {52.0f, -136.0f}, {80.0f, 92.0f});
    RoundedButton(button, PILL, 0.25f).AddListener([&shop] { shop.ToggleShopPanel(); });
    auto& disc = Pinned(button, "ShopButtonDisc", TOP, {0.0f, -32.0f}, {46.0f, 46.0f});
    FittedDecor(disc, engine::Sprite::Make(engine::SpriteShape::Circle), FRAME_GOLD);
    FittedDecor(Stretched(disc, "ShopButtonBall", {6.0f, 6.0f}, {-6.0f, -6.0f}), icons::Ball(),
                {0.55f, 0.58f, 0.66f, 1.0f});
    LineLabel(Pinned(button, "ShopButtonText", BOTTOM, {0.0f, 18.0f}, {80.0f, 26.0f}),
              translate("shop_button"), 18.0f, WHITE);
    shop.shopButton = &button;
}

// -- showroom ---------------------------------------------------------------------------------

ShowroomEntity& BuildShowroom(engine::Scene& scene, engine::VirtualCamera*& shopCamera) {
    using world_building::Renderable;
    auto& showroom = scene.CreateObject("Showroom");
    // The pedestal, turntable and camera target hang under this object with local offsets, so
    // moving the showroom takes them along.
    showroom.GetTransform().SetPosition(SHOWROOM_POSITION);
    auto stone = std::make_shared<engine::Material>("Showroom pedestal", engine::MaterialShader::Lit,
                                                    glm::vec4{0.80f, 0.78f, 0.88f, 1.0f});
    auto trim = std::make_shared<engine::Material>("Showroom trim", engine::MaterialShader::Lit,
                                                   glm::vec4{0.98f, 0.76f, 0.22f, 1.0f});
    auto& base = Renderable(scene, "PedestalBase", engine::meshes::MakeCylinder(0.5f, 1.0f, 48), {trim},
                            &showroom.GetTransform());
    // The cylinder mesh is one unit wide and one high, so the scale is its size: 1.5 across and
    // 0.08 high. Half the height as y sets its underside on the floor.
    base.GetTransform().SetLocalPosition({0.0f, 0.04f, 0.0f});
    base.GetTransform().SetLocalScale({1.5f, 0.08f, 1.5f});
    auto& pedestal = Renderable(scene, "Pedestal", engine::meshes::MakeCylinder(0.5f, 1.0f, 48), {stone},
                                &showroom.GetTransform());
    // Placed the same way as the base: the centre at 0.25 puts the top at 0.5.
    pedestal.GetTransform().SetLocalPosition({0.0f, PEDESTAL_HEIGHT * 0.5f, 0.0f});
    pedestal.GetTransform().SetLocalScale({1.1f, PEDESTAL_HEIGHT, 1.1f});

    // The stand carries the height, so the turntable below it rests at local zero. The entity is
    // given the turntable and can move or turn it without knowing how high it stands.
    auto& stand = scene.CreateObject("TurntableStand", &showroom.GetTransform());
    stand.GetTransform().SetLocalPosition({0.0f, TURNTABLE_HEIGHT, 0.0f});
    auto& table = scene.CreateObject("Turntable", &stand.GetTransform());
    // Whatever is put on the turntable is shown 1.6 times as large; the pedestal is not affected.
    table.GetTransform().SetLocalScale(glm::vec3(1.6f));
    auto& entity = showroom.AddComponent<ShowroomEntity>();
    entity.fallObjectTransform = &table.GetTransform();

    // The camera needs a transform to follow and look at, so the aiming point is an empty object.
    // The camera itself is outside the showroom's tree and keeps its place through the follow
    // offset.
    auto& look = scene.CreateObject("ShopCameraTarget", &showroom.GetTransform());
    look.GetTransform().SetLocalPosition(SHOP_LOOK);
    auto& cameraObject = scene.CreateObject("ShopCamera");
    auto& camera = cameraObject.AddComponent<engine::VirtualCamera>();
    camera.followOffset = SHOP_CAMERA_OFFSET;
    camera.Follow(&look.GetTransform());
    camera.LookAt(&look.GetTransform());
    camera.priority = 20; // over the level's cameras while its object is active
    // Left active, it would take the view from the level's cameras at once because of its
    // priority.
    cameraObject.SetActive(false);
    shopCamera = &camera;
    return entity;
}

} // namespace

// Builds everything under the given parent and scene but leaves the game manager and game view
// alone; the caller stores the returned pointers where they are needed. The objects belong to the
// scene.
ShopObjects BuildShop(engine::Scene& scene, engine::Container& container, engine::SceneObject& parent,
                      engine::SceneObject* drawnBefore, const ShopLists& lists, const ShopWiring& wiring) {
    engine::Engine& engine = scene.GetEngine();
    const Translate translate = TranslatorOf(container.Resolve<engine::Localization>());
    // Must come before BuildPanel, which fetches the templates by path.
    RegisterProductCardTemplates(engine.GetResources(), translate);

    auto& shopObject = Stretched(parent, "Shop");
    if (drawnBefore != nullptr) {
        // Taking over the other object's index moves that object one place later, so it is drawn
        // over the shop. With the other at 3 and the shop last at 5, the shop ends up at 3 and the
        // other at 4. Both have to be children of the same parent; without such an object the shop
        // stays last, on top.
        shopObject.GetTransform().SetSiblingIndex(drawnBefore->GetTransform().GetSiblingIndex());
    }
    // The shop's own object takes no presses: only its button and its open panel do.
    auto& shop = shopObject.AddComponent<ShopController>();
    shop.gameManager = wiring.gameManager;
    shop.adManager = wiring.adManager;
    shop.commonFallObjectShopDataList = lists.common;
    shop.uniqueFallObjectShopDataList = lists.unique;
    shop.legendaryFallObjectShopDataList = lists.legendary;
    shop.changeStatusObjectList = wiring.boosters;
    // The open button is made before the panel, so the open panel lies over it.
    BuildShopButton(shopObject, shop, translate);
    engine::Text& showroomName = BuildPanel(shopObject, shop, engine.GetResources(), translate);

    ShopObjects out;
    out.shopController = &shop;
    engine::VirtualCamera* shopCamera = nullptr;
    out.showroom = &BuildShowroom(scene, shopCamera);
    // Joins the two halves: the showroom writes the ball's name into a label that belongs to the
    // panel.
    out.showroom->nameText = &showroomName;
    auto& cameras = scene.CreateObject("CameraEntity");
    out.cameraEntity = &cameras.AddComponent<CameraEntity>();
    // The cameras are listed by kind so that either can be found by its type. Of the two, only the
    // shop camera was switched off here.
    out.cameraEntity->cameras = {{CameraEntity::CameraType::MainCamera, wiring.mainCamera},
                                 {CameraEntity::CameraType::ShopCamera, shopCamera}};
    return out;
}

// Adds the shop to a running game setup. The game manager must already have its
// fallObjectSkinController, which is used at once to load the lists.
void BuildGameShop(engine::Scene& scene, engine::Container& container, GameManager& gameManager,
                   AdManager& adManager, engine::SceneObject& startCamera, const BoosterObjects& boosters,
                   GameView& gameView) {
    const ShopLists lists = ShopLists::Load(scene.GetEngine().GetResources(),
                                            gameManager.fallObjectSkinController->GetFallObjectDataList());
    ShopWiring wiring{&gameManager, &adManager, startCamera.GetComponent<engine::VirtualCamera>(), {}};
    for (ShopBooster booster : lists.boosters) {
        // The two controllers have different pointer types, so one is cast to the shared base to
        // give the expression a common type. Any kind other than ExtraBall yields the fever
        // controller, so a further kind needs its own branch. The order of the loaded list is
        // kept.
        wiring.boosters.push_back(booster == ShopBooster::ExtraBall
                                      ? static_cast<BoosterController*>(boosters.extraBall)
                                      : boosters.fever);
    }
    // The view may have no rating view; the null then leaves the shop on top. When there is one,
    // the shop goes directly beneath it.
    engine::SceneObject* rateUs = gameView.rateUs != nullptr ? &gameView.rateUs->GetSceneObject() : nullptr;
    const ShopObjects shop = BuildShop(scene, container, gameView.GetSceneObject(), rateUs, lists, wiring);
    // Binds the controller that was just built, so the container hands out this one and makes none
    // itself.
    container.Bind<ShopController>().FromInstance(*shop.shopController).AsCached();
    gameManager.showroomEntity = shop.showroom;
    gameManager.cameraEntity = shop.cameraEntity;
    gameView.shopController = shop.shopController;
}

} // namespace game
