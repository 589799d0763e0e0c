/*
 * Assembles the playable scene in one pass: it reads the level table, builds world, views, popups,
 * gameplay components, shop and tutorial, and wires them together by pointer and through the
 * container. LevelTable::FromJson checks the table and turns bad input into a runtime_error naming
 * the file. BuildWorld returns a GamePlayWorld whose widget pointers are still null;
 * BuildGameScene fills them from the views before it hands the struct to AddGamePlayObjects. Later
 * steps take objects made by earlier ones, so the order of the calls matters. MakeGameSceneBuilder
 * wraps the build with stored settings so that it can be run again.
 */
#include "game/scenes/GameSceneBuilder.h"

#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraBrain.h"
#include "engine/data/JsonReading.h"
#include "engine/di/Container.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/GradientSky.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/Setting.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/economy/skins/SkinCatalogue.h"
#include "game/entities/ball/BallCatalogue.h"
#include "game/entities/blocks/DecoyHudGuard.h"
#include "game/entities/camera/StartCameraFraming.h"
#include "game/entities/play/TouchInput.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameScene.h"
#include "game/flow/GameSceneInstaller.h"
#include "game/flow/LevelLoaderSystemInstaller.h"
#include "game/managers/AdManager.h"
#include "game/managers/RemoteConfigManager.h"
#include "game/save/FallObjectInitialState.h"
#include "game/scenes/AdObjectsBuilder.h"
#include "game/scenes/BoosterViewBuilder.h"
#include "game/scenes/GamePlayObjects.h"
#include "game/scenes/GameViewBuilder.h"
#include "game/scenes/LevelFinishedPopupBuilder.h"
#include "game/scenes/MarketBuilder.h"
#include "game/scenes/ShopBuilder.h"
#include "game/scenes/TutorialBuilder.h"
#include "game/scenes/WorldBuilding.h"
#include "game/views/GameView.h"
#include "game/views/HomeView.h"
#include "game/views/MarketButtonController.h"
#include "game/views/debug/CheatView.h"
#include "utils/SerializableDictionaryJson.h"
#include "utils/TagNames.h"

namespace game {

using namespace world_building;

namespace {

constexpr float FLOOR_SIZE = 240.0f;
// Canvas units the interface keeps at the screen's edges, which the framed set stays clear of:
// the coins, level, shop button and bar above; the tap hint, the cards and the counters below;
// the booster columns at the sides.
constexpr float HUD_TOP_INSET = 200.0f;
constexpr float HUD_BOTTOM_INSET = 334.0f;
constexpr float HUD_SIDE_INSET = 100.0f;

// The camera rig: play seen from the front and above; the finish camera stands further back and
// higher, so that the previews of the coming levels show behind the level.
const glm::vec3 CAMERA_TARGET{0.0f, 2.5f, 0.0f};
// Both offsets count from CAMERA_TARGET, so the play camera stands at (0, 11.5, -13) and the
// finish camera at (0, 18.5, -26), twice as far back.
const glm::vec3 START_OFFSET{0.0f, 9.0f, -13.0f};
const glm::vec3 FINISH_OFFSET{0.0f, 16.0f, -26.0f};
// The previews stand in a row behind the level, the fog between the level and them.
const glm::vec3 DECOY_POSITIONS[] = {
    {0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, 52.0f}, {0.0f, 0.0f, 74.0f}, {0.0f, 0.0f, 96.0f}};
// The previews stand at z 30, 52, 74 and 96. At z 20 the fog is in front of all four, at z 120 it
// is behind them all; a preview placed outside that span would break this.
const glm::vec3 FOG_CLOSE{0.0f, 0.0f, 20.0f};
const glm::vec3 FOG_FAR{0.0f, 0.0f, 120.0f};

engine::Transform& Marker(engine::Scene& scene, const char* name, glm::vec3 position,
                          engine::Transform* parent) {
    auto& marker = scene.CreateObject(name, parent);
    marker.GetTransform().SetPosition(position);
    return marker.GetTransform();
}

// Follow and LookAt share one target, so the offset alone settles both where the camera stands and
// which way it faces.
engine::SceneObject& VirtualCameraObject(engine::Scene& scene, const char* name, engine::Transform& target,
                                         glm::vec3 offset) {
    auto& object = scene.CreateObject(name);
    auto& camera = object.AddComponent<engine::VirtualCamera>();
    camera.followOffset = offset;
    camera.Follow(&target);
    camera.LookAt(&target);
    return object;
}

// The world the gameplay works on: camera rig, light, sky, floor, fog and markers.
GamePlayWorld BuildWorld(engine::Scene& scene) {
    // The slider, texts and mass images stay null here, as the canvas is built later;
    // BuildGameScene sets them.
    GamePlayWorld world;
    world.skies.push_back(&AddSky(scene));
    AddSunLight(scene);

    auto& floor = AddFloor(scene, FLOOR_SIZE);
    world.floorRenderers.push_back(floor.GetComponent<engine::MeshRenderer>());

    auto& markers = scene.CreateObject("Markers");
    world.fogClose = &Marker(scene, "FogClose", FOG_CLOSE, &markers.GetTransform());
    world.fogFar = &Marker(scene, "FogFar", FOG_FAR, &markers.GetTransform());
    // Raised before use, the counter names the markers Decoy1 to Decoy4, while the vector keeps
    // them in order from nearest to farthest.
    int i = 0;
    for (const glm::vec3& position : DECOY_POSITIONS) {
        const std::string name = "Decoy" + std::to_string(++i);
        world.decoyMarkers.push_back(&Marker(scene, name.c_str(), position, &markers.GetTransform()));
    }
    auto& fog = AddFog(scene, FLOOR_SIZE * 0.5f);
    // Starting at the close marker puts the fog between the level and the previews from the first
    // frame.
    fog.GetTransform().SetPosition(FOG_CLOSE);
    world.fog = &fog;
    world.fogRenderers.push_back(fog.GetComponent<engine::MeshRenderer>());

    auto& target = scene.CreateObject("CameraTarget");
    target.GetTransform().SetPosition(CAMERA_TARGET);
    auto& mainCamera = scene.CreateObject("Main Camera");
    mainCamera.SetTag(utils::TagNames::MAİN_CAMERA);
    // The real camera starts where the start camera puts it, so that the first frame's taps are
    // cast from there and a reload does not blend in from elsewhere.
    mainCamera.GetTransform().SetPosition(CAMERA_TARGET + START_OFFSET);
    // Comes after SetPosition, because the direction to the target depends on where the camera
    // stands.
    mainCamera.GetTransform().LookAt(CAMERA_TARGET);
    world.camera = &mainCamera.AddComponent<engine::Camera>();
    world.camera->fieldOfView = 60.0f;
    mainCamera.AddComponent<engine::VirtualCameraBrain>().blendTime = 1.0f;
    world.startCamera = &VirtualCameraObject(scene, "StartCamera", target.GetTransform(), START_OFFSET);
    world.finishCamera = &VirtualCameraObject(scene, "FinishCamera", target.GetTransform(), FINISH_OFFSET);
    // Switched off, it leaves the start camera as the one active virtual camera made here, so play
    // opens on that view.
    world.finishCamera->SetActive(false);
    // This is the start camera's own component. BuildGameScene passes the same pointer to the
    // framing, so the camera that gets framed is also the one that shakes.
    world.shakenCamera = world.startCamera->GetComponent<engine::VirtualCamera>();
    world.cameraTarget = &target.GetTransform();
    return world;
}

// Popups go over everything, on a background that darkens behind them.
engine::Canvas& BuildPopupCanvas(engine::Scene& scene) {
    auto& popupCanvas = scene.CreateObject("PopupCanvas");
    popupCanvas.AddComponent<engine::RectTransform>().SetStretched();
    auto& canvas = popupCanvas.AddComponent<engine::Canvas>();
    canvas.sortingOrder = 10;
    // Alpha 0 keeps the background invisible while no popup is open.
    popupCanvas.AddComponent<engine::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    return canvas;
}

// The container is given the component that lives on the scene object instead of making one, so
// code that resolves T and code that holds the returned reference share one instance.
template <class T> T& AddBound(engine::Scene& scene, engine::Container& container, const char* name) {
    auto& object = scene.CreateObject(name);
    T& component = object.AddComponent<T>();
    container.Bind<T>().FromInstance(component).AsCached();
    return component;
}

// A table given in the settings wins, and the file is then not read. The result is a value of its
// own, so the caller can move its parts out and leave the settings whole for a later build.
LevelTable ReadLevelTable(engine::Engine& engine, const GameSceneSettings& settings) {
    if (settings.levelTable) {
        return *settings.levelTable;
    }
    return LevelTable::FromJson(engine.GetResources().LoadJson(settings.levelTableFile),
                                settings.levelTableFile);
}

} // namespace

LevelTable LevelTable::FromJson(const nlohmann::json& json, const std::string& fileName) {
    if (!json.is_object()) {
        throw std::runtime_error(fileName + ": a level table must be an object");
    }
    LevelTable table;
    table.name = "level table " + fileName;
    // A missing restart index is an error here although the struct defaults to 2; that default
    // serves tables put together in code.
    const auto restart = json.find("restartLevelIndex");
    if (restart == json.end()) {
        throw std::runtime_error(fileName + ": \"restartLevelIndex\" must be a whole number");
    }
    table.restartLevelIndex =
        engine::ReadRangedInt(*restart, fileName, "\"restartLevelIndex\"", 1, LevelTable::MAX_LEVEL_NUMBER);
    const auto paths = json.find("levelPathsByIndex");
    if (paths == json.end()) {
        throw std::runtime_error(fileName + ": \"levelPathsByIndex\" is missing");
    }
    // The keys are level numbers: checked here, as the dictionary's own reading would wrap them.
    const nlohmann::json& entries =
        paths->is_object() && paths->contains("_elements") ? paths->at("_elements") : *paths;
    // Both layouts are accepted: a bare array of entries, or an object holding the array under
    // "_elements". A key such as 4294967297 would wrap to 1 in 32 bits and pass for level 1, hence
    // the range check on the raw JSON. Anything that is not an array, or an entry without a
    // "_key", is passed over here and left to the conversion below. The index in the message
    // counts from 0.
    for (std::size_t i = 0; entries.is_array() && i < entries.size(); ++i) {
        if (entries[i].is_object() && entries[i].contains("_key")) {
            (void)engine::ReadRangedInt(entries[i].at("_key"), fileName,
                                        "\"levelPathsByIndex\"[" + std::to_string(i) + "].\"_key\"", 1,
                                        LevelTable::MAX_LEVEL_NUMBER);
        }
    }
    // The conversion's own exceptions know nothing of the file, so they are rethrown with the file
    // and field in front.
    try {
        table.levelPathsByIndex = paths->get<utils::SerializableDictionary<std::int32_t, std::string>>();
    } catch (const std::exception& e) {
        throw std::runtime_error(fileName + ": \"levelPathsByIndex\": " + e.what());
    }
    return table;
}

void BuildGameScene(engine::Scene& scene, engine::Container& container, const GameSceneSettings& settings) {
    engine::Engine& engine = scene.GetEngine();
    // The setting must be bound under this id before the build starts. The framing and the guard
    // keep its address, so it has to outlive the scene.
    const Setting& setting = container.Resolve<Setting>("setting");

    // The installers' object carries the scene root; the game's installer goes first, as it binds
    // the signal bus on which the level loader's installer declares its signal.
    auto& root = scene.CreateObject("GameScene");
    root.AddComponent<GameScene>();
    auto& installer = root.AddComponent<GameSceneInstaller>();
    auto& levelLoader = root.AddComponent<LevelLoaderSystemInstaller>();
    // Read before the world is built, so that a broken table stops the build early. The moves
    // below empty this local table, not the settings.
    LevelTable table = ReadLevelTable(engine, settings);
    levelLoader.SetLevelTable(std::move(table.levelPathsByIndex), table.restartLevelIndex,
                              std::move(table.name));

    GamePlayWorld world = BuildWorld(scene);
    auto& sceneCanvas = scene.CreateObject("SceneCanvas");
    sceneCanvas.AddComponent<engine::Canvas>();
    const GameViewObjects views = BuildGameViews(container, sceneCanvas);
    // These five pointers must be set before AddGamePlayObjects receives the world.
    world.progressSlider = views.progressSlider;
    world.progressText = views.progressText;
    world.massImage = views.massIcon;
    world.massFrameImage = views.massIconFrame;
    world.leftBallText = views.leftBallText;
    container.Bind<HomeView>().FromInstance(*views.homeView).AsCached();
    // The market is built before the ad manager exists, so it gets that pointer further down
    // through SetAdManager.
    MarketButtonController& market = BuildMarket(container, views.gameView->GetSceneObject());
    auto& popupCanvas = BuildPopupCanvas(scene);
    // Templates are kept in the engine's resources, not in the scene, so an earlier build may have
    // registered them already. The check keeps a second build from registering them again; for the
    // level-finished popups one path answers for the whole call.
    if (engine.GetResources().FindTemplate(SETTINGS_POPUP_PATH) == nullptr) {
        RegisterSettingsPopup(engine);
    }
    if (engine.GetResources().FindTemplate(LEVEL_FINISHED_POPUP_PATH) == nullptr) {
        RegisterLevelFinishedPopups(engine);
    }

    installer.SetSceneCanvas(*sceneCanvas.GetComponent<engine::Canvas>());
    installer.SetPopupCanvas(popupCanvas);
    installer.SetMainCamera(*world.camera);
    installer.SetPopupViewPrefabPaths(core::BaseScene::PopupPaths{
        {GamePopupPaths::LEVEL_FINISHED, GamePopupPaths::LEVEL_FINISHED_PATH},
        {GamePopupPaths::SETTINGS, SETTINGS_POPUP_PATH},
        {GamePopupPaths::LEVEL_FAILED, LEVEL_FAILED_POPUP_PATH},
        {GamePopupPaths::DAILY_REWARD, DAILY_REWARD_POPUP_PATH},
    });

    auto& state = AddBound<FallObjectInitialState>(scene, container, "FallObjectInitialState");
    AddBound<RemoteConfigManager>(scene, container, "RemoteConfigManager");
    AdManager& adManager = AddAdObjects(scene, container);
    market.SetAdManager(&adManager);
    const GamePlayObjects objects = AddGamePlayObjects(scene, world, setting);
    BindGamePlayObjects(container, objects);
    // The market owns the taps beside its buttons: it is the one that starts play.
    FallObjectSkinController& skins = *objects.fallObjectSkinController;
    // The skins go on the controller's own object, so this has to follow AddGamePlayObjects, which
    // creates it.
    SkinCatalogue::Load(engine.GetResources())
        .AddSkins(skins.GetSceneObject(), skins, BallCatalogue::Load(engine.GetResources()));
    // The manager's three fields point at components made above; it is filled before the shop,
    // which takes the manager itself.
    auto& gameManager = AddBound<GameManager>(scene, container, "GameManager");
    gameManager.fallObjectSkinController = objects.fallObjectSkinController;
    gameManager.fallAndBreakableObjectSetter = objects.fallAndBreakableObjectSetter;
    gameManager.fallObjectInitialState = &state;
    // The boosters go into the panel that BuildGameViews left inactive. Their result is needed by
    // the shop in the next call.
    const BoosterObjects boosters = BuildBoosters(container, sceneCanvas, *views.gameView->boosterPanel);
    BuildGameShop(scene, container, gameManager, adManager, *world.startCamera, boosters, *views.gameView);
    auto& framing = scene.CreateObject("StartCameraFraming").AddComponent<StartCameraFraming>();
    framing.startCamera = world.shakenCamera;
    framing.target = world.cameraTarget;
    framing.camera = world.camera;
    framing.canvas = sceneCanvas.GetComponent<engine::Canvas>();
    framing.setting = &setting;
    // Together the insets keep 534 canvas units of the height and 200 of the width out of the
    // framed area. They are fixed numbers, so a change to the widgets' layout needs a matching
    // change here.
    framing.topInset = HUD_TOP_INSET;
    framing.bottomInset = HUD_BOTTOM_INSET;
    framing.sideInset = HUD_SIDE_INSET;
    auto& guard = scene.CreateObject("DecoyHudGuard").AddComponent<DecoyHudGuard>();
    guard.setting = &setting;
    guard.placer = objects.nextFallObjectDecoyPlacer;
    guard.camera = world.camera;
    // The guard gets the level panel, the progress bar and its percentage, the widgets that hang
    // from the top centre.
    guard.hud = {views.gameView->levelPanel->GetComponent<engine::RectTransform>(),
                 views.progressSlider->GetComponent<engine::RectTransform>(),
                 views.progressText->GetComponent<engine::RectTransform>()};
    // Over the views and the shop button, so that its overlays cover them.
    BuildTutorial(container, sceneCanvas, views, market, *world.camera);
    // Removes itself at once unless the run has the debug tools on.
    scene.CreateObject("CheatView").AddComponent<CheatView>();
}

// The settings are captured by value, so the returned function does not depend on the caller's
// object. Each run passes them on as const and goes through the choice of level table again.
std::function<void(engine::Scene&, engine::Container&)> MakeGameSceneBuilder(GameSceneSettings settings) {
    return [settings = std::move(settings)](engine::Scene& scene, engine::Container& container) {
        BuildGameScene(scene, container, settings);
    };
}

} // namespace game
