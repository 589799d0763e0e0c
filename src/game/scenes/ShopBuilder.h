#pragma once
// Builds the ball shop of the game scene (portrait, laid out for 540 x 960):
//   "Shop"              the shop controller's object in the game view, over the level's panels
//                       and under the panels that ask the player something (rate us)
//   "ShopButton"        top left under the settings gear: opens the shop
//   "ShopPanel"         hidden at first; over the whole screen, so that no tap reaches the game
//                       while it is open: the title at the top (the settings gear and the coins
//                       stay), "ShopCloseButton" over the sheet's top right corner, and the
//                       sheet at the bottom with the tab headers "CommonTabButton",
//                       "UniqueTabButton" and "LegendaryTabButton", each tab's page of cards
//                       (the card's button "ProductCard<id>", its video button
//                       "ProductCard<id>AdButton", the card "ProductCard<id>Slot") and the
//                       common tab's "UnlockButton" with its price "UnlockPriceText"
//   "Showroom"          in the world, away from the level: a pedestal with the turntable the
//                       chosen ball turns on, and "ShopCamera", the virtual camera that looks at it
// The card templates are registered once under "Shop/CommonProductCard",
// "Shop/UniqueProductCard" and "Shop/LegendaryProductCard".

#include <vector>

namespace engine {
class Container;
class Scene;
class SceneObject;
class VirtualCamera;
} // namespace engine

namespace game {

class AdManager;
class BoosterController;
class CameraEntity;
class GameManager;
class GameView;
struct BoosterObjects;
class ShopController;
class ShowroomEntity;
struct ShopLists;

struct ShopObjects {
    ShopController* shopController = nullptr;
    ShowroomEntity* showroom = nullptr;
    CameraEntity* cameraEntity = nullptr;
};

struct ShopWiring {
    GameManager* gameManager = nullptr;
    AdManager* adManager = nullptr;
    engine::VirtualCamera* mainCamera = nullptr; // the camera the level is played under
    std::vector<BoosterController*> boosters;    // hidden while the shop is open
};

// Puts the shop under `parent`, drawn just before `drawnBefore` (a child of `parent`; last when
// null), and its showroom and camera into `scene`, filled with `lists`. Texts come from the
// project's term tables when bound.
ShopObjects BuildShop(engine::Scene& scene, engine::Container& container, engine::SceneObject& parent,
                      engine::SceneObject* drawnBefore, const ShopLists& lists, const ShopWiring& wiring);

// The game scene's shop: reads the shop lists (checked against the game manager's catalogue; throws
// std::runtime_error naming the file and entry), builds the shop in `gameView` under its rate-us
// panel with `startCamera`'s object as the main camera, binds the shop controller in `container`
// and gives the game manager and the game view their shop parts.
void BuildGameShop(engine::Scene& scene, engine::Container& container, GameManager& gameManager,
                   AdManager& adManager, engine::SceneObject& startCamera, const BoosterObjects& boosters,
                   GameView& gameView);

} // namespace game
