/*
 * Sets up a small test scene in code: surroundings, a cube of breakable pieces, a sphere template,
 * the DemolitionTest bench, a camera and two labels. MakeDemolitionSceneBuilder returns the
 * function that does this on each load and decides which tuning it uses. BuildDemolitionScene then
 * works in a fixed order, because the bench looks up the cube's component and the sphere's
 * template, and both must exist by then. Most positions follow from the cube's width and the
 * sphere's height, so other settings still give a usable picture.
 */
#include "game/scenes/DemolitionScene.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraBrain.h"
#include "engine/di/Container.h"
#include "engine/scene/Scene.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/Setting.h"
#include "game/entities/ball/BallCatalogue.h"
#include "game/entities/ball/FallObject.h"
#include "game/entities/blocks/BlockSet.h"
#include "game/entities/blocks/BlockSetData.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/scenes/WorldBuilding.h"
#include "game/signals/ContactSignal.h"
#include "game/views/debug/DemolitionTest.h"
#include "utils/TagNames.h"

namespace game {

using namespace world_building;

namespace {

constexpr float FLOOR_SIZE = 80.0f;
const glm::vec4 CUBE_COLOUR{0.62f, 0.64f, 0.70f, 1.0f};
const glm::vec4 THEME_COLOURS[] = {{0.49f, 0.53f, 0.59f, 1.0f}, {0.79f, 0.72f, 0.64f, 1.0f}};

// One block, a full cube of side x side x side pieces.
BlockSetData CubeData(const DemolitionSceneSettings& settings) {
    // A side of zero or less counts as 1, so there is always at least one piece.
    // BuildDemolitionScene applies the same clamp when it works out the width, and the two must
    // stay alike.
    const int side = std::max(settings.cubeSide, 1);
    BlockData block;
    block.name = "Cube";
    block.gridSize = {side, side, side};
    // Cells are listed layer by layer, with x running fastest. With the default side of 8 that
    // makes 512 cells, where (1, 0, 0) has index 1 and (0, 1, 0) has index 64.
    for (int y = 0; y < side; ++y) {
        for (int z = 0; z < side; ++z) {
            for (int x = 0; x < side; ++x) {
                block.cells.emplace_back(x, y, z);
            }
        }
    }
    // Every material type gets the same colour, so the pieces look alike whichever type they are
    // given.
    block.materials.assign(BlockSetData::MATERIAL_TYPES, CUBE_COLOUR);
    block.thresholds = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    block.breakRateMultiplier = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    BlockSetData data;
    data.name = "DemolitionCube";
    data.pieceSize = settings.pieceSize;
    data.themeMaterials.assign(std::begin(THEME_COLOURS), std::end(THEME_COLOURS));
    data.blocks.push_back(std::move(block));
    return data;
}

// Creates a text object under the canvas in a box 500 wide and 1.6 times the font size high, for
// example 89.6 for size 56. The returned reference lets the caller hand the label on, as is done
// for the integrity text.
engine::Text& AddLabel(engine::Transform& canvas, const char* name, const char* text, glm::vec2 anchor,
                       glm::vec2 position, float fontSize) {
    auto& object = canvas.GetSceneObject().GetScene().CreateObject(name, &canvas);
    object.AddComponent<engine::RectTransform>().SetPinned(anchor, position, {500.0f, fontSize * 1.6f});
    auto& label = object.AddComponent<engine::Text>(text);
    label.fontSize = fontSize;
    label.SetColor({1.0f, 1.0f, 1.0f, 0.92f});
    return label;
}

void BuildDemolitionScene(engine::Scene& scene, engine::Container& container,
                          const DemolitionSceneSettings& settings, const Setting& setting) {
    engine::Engine& engine = scene.GetEngine();
    // A bus of the scene's own, on which the sphere announces its contacts; nobody listens.
    auto bus = std::make_unique<engine::SignalBus>();
    bus->DeclareSignal<ContactSignal>();
    // The bus must be bound before the pointer is moved, since `bus` is empty afterwards. The move
    // passes on ownership only; the bus itself stays at its address, so the bound reference
    // remains good.
    container.Bind<engine::SignalBus>().FromInstance(*bus);
    container.Own(std::move(bus));
    AddSky(scene);
    AddSunLight(scene);
    AddFloor(scene, FLOOR_SIZE);
    AddFog(scene, FLOOR_SIZE).GetTransform().SetPosition({0.0f, 0.0f, FLOOR_SIZE * 0.4f});

    // -- the cube, centred on the origin
    const float width = settings.pieceSize * static_cast<float>(std::max(settings.cubeSide, 1));
    auto& cubeObject = scene.CreateObject("Cube");
    engine.Instantiate(BlockSet::MakeTemplate(CubeData(settings), setting), &cubeObject.GetTransform());

    // -- the sphere, the ball catalogue's first ball, hanging over the cube's middle
    if (engine.GetResources().FindTemplate(DemolitionSceneSettings::SPHERE_TEMPLATE) == nullptr) {
        const BallCatalogue catalogue = BallCatalogue::Load(engine.GetResources());
        engine.GetResources().RegisterTemplate(DemolitionSceneSettings::SPHERE_TEMPLATE,
                                               BallCatalogue::MakeTemplate(catalogue.balls.front(), setting));
    }

    auto& bench = scene.CreateObject("DemolitionTest").AddComponent<DemolitionTest>();
    // Searches the children, because the block set was instantiated under this object; the lookup
    // only works after that step.
    bench.cube = cubeObject.GetComponentInChildren<BreakableObject>();
    bench.sphereTemplate = engine.GetResources().FindTemplate(DemolitionSceneSettings::SPHERE_TEMPLATE);
    // The middle first, then over the four corners' quarters.
    const float h = settings.sphereHeight;
    // For a cube 2 metres wide this is 0.6, well inside its half width of 1, so the outer drops
    // still land on the top.
    const float d = width * 0.3f;
    bench.dropPoints = {{0.0f, h, 0.0f}, {d, h, d}, {-d, h, d}, {-d, h, -d}, {d, h, -d}};

    // -- the game's camera angle, from the front and above
    auto& target = scene.CreateObject("CameraTarget");
    // Between the cube and the hanging sphere, so that both are in the picture.
    target.GetTransform().SetPosition({0.0f, (width + settings.sphereHeight) * 0.4f, 0.0f});
    auto& mainCamera = scene.CreateObject("Main Camera");
    mainCamera.SetTag(utils::TagNames::MAİN_CAMERA);
    mainCamera.AddComponent<engine::Camera>().fieldOfView = 60.0f;
    mainCamera.AddComponent<engine::VirtualCameraBrain>();
    auto& view = scene.CreateObject("StartCamera").AddComponent<engine::VirtualCamera>();
    view.followOffset = {0.0f, width + 2.5f, -(width + settings.sphereHeight) * 1.05f};
    view.Follow(&target.GetTransform());
    view.LookAt(&target.GetTransform());

    // -- the integrity label and a hint
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    bench.SetLabel(
        &AddLabel(canvas.GetTransform(), "Integrity", "100%", {0.5f, 1.0f}, {0.0f, -90.0f}, 56.0f));
    AddLabel(canvas.GetTransform(), "Hint", "Tap to drop the sphere, tap again for a new one", {0.5f, 0.0f},
             {0.0f, 70.0f}, 24.0f);
}

} // namespace

std::function<void(engine::Scene&, engine::Container&)>
MakeDemolitionSceneBuilder(DemolitionSceneSettings settings) {
    // The pieces and the sphere keep a pointer to the tuning; without the project's, the builder
    // keeps its own alive.
    auto tuning = std::make_shared<std::unique_ptr<Setting>>();
    return [settings, tuning](engine::Scene& scene, engine::Container& container) {
        if (const Setting* bound = container.TryResolve<Setting>("setting")) {
            BuildDemolitionScene(scene, container, settings, *bound);
            return;
        }
        // Loaded on the first run that needs it and kept from then on, so pointers handed out by
        // earlier loads keep pointing at a live object.
        if (!*tuning) {
            *tuning = std::make_unique<Setting>(Setting::Load(scene.GetEngine().GetResources()));
        }
        BuildDemolitionScene(scene, container, settings, **tuning);
    };
}

} // namespace game
