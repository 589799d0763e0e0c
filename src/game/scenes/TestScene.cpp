/*
 * Builds a playable sandbox scene around one breakable block, and the component that breaks it.
 * The builder function returns a callback that picks the tuning data and then assembles world,
 * block, particles, cameras and labels, handing pointers to them to the Sandbox component. When
 * play starts, Sandbox collects the block's held pieces into a list. From then on each finger
 * press casts a ray, and the pieces near the hit leave that list, change layer and are thrown
 * outwards. The block is either generated from the settings or taken from a registered template,
 * and the camera distance follows its size.
 */
#include "game/scenes/TestScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraBrain.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/GradientSky.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/Setting.h"
#include "game/entities/blocks/BlockSet.h"
#include "game/entities/blocks/BlockSetData.h"
#include "game/scenes/WorldBuilding.h"
#include "utils/LayerNames.h"
#include "utils/TagNames.h"

namespace game {

using namespace world_building;

namespace {

const glm::vec4 PIECE_COLOUR{0.90f, 0.36f, 0.20f, 1.0f};
const glm::vec4 THEME_COLOURS[] = {{0.49f, 0.53f, 0.59f, 1.0f}, {0.79f, 0.72f, 0.64f, 1.0f}};
const glm::vec4 DEBRIS{0.95f, 0.55f, 0.3f, 1.0f};
constexpr float FLOOR_SIZE = 80.0f;
constexpr float BURST_SPEED = 6.0f; // metres per second given to freed pieces

// Frees the pieces around the point a tap's ray meets the block, and counts frames for the label.
class Sandbox : public engine::Component {
public:
    engine::Camera* camera = nullptr;
    engine::Text* fpsLabel = nullptr;
    engine::ParticleSystem* debris = nullptr;
    engine::SceneObject* blockSet = nullptr; // the pieces are found under it when play starts
    float freeRadius = 1.1f;

    // Pieces not yet freed by a tap. It is zero until Start has filled the list.
    [[nodiscard]] std::size_t GetHeldCount() const { return _heldPieces.size(); }

protected:
    void Start() override {
        if (blockSet == nullptr) {
            return;
        }
        for (engine::Rigidbody* body : blockSet->GetComponentsInChildren<engine::Rigidbody>()) {
            // Other rigidbodies under the block set are skipped, so a tap can free only pieces
            // that began in this layer.
            if (body->GetSceneObject().GetLayer() == utils::LayerNames::PASSİVE_PİECES_INT) {
                _heldPieces.push_back(body);
            }
        }
    }
    void OnEnable() override {
        if (auto* input = GetEngine().GetSystem<engine::Input>()) {
            // The callback captures this, so the subscription is kept as a member and dropped in
            // OnDisable. Otherwise a press could call into a disabled or destroyed component.
            _subscription =
                input->fingerDown.Subscribe([this](const engine::Finger& finger) { Tap(finger); });
        }
    }
    void OnDisable() override { _subscription.Reset(); }
    void Update() override {
        // The label shows frames per second of real time, twice a second.
        _frames += 1;
        _elapsed += GetEngine().GetTime().deltaTime;
        // Averaging over at least half a second steadies the reading: 30 frames in 0.5 s shows
        // "FPS 60". Both counters restart together, since the rate is their quotient.
        if (_elapsed >= 0.5f && fpsLabel != nullptr) {
            char text[32];
            std::snprintf(text, sizeof(text), "FPS %d", static_cast<int>(std::lround(_frames / _elapsed)));
            fpsLabel->SetText(text);
            _frames = 0;
            _elapsed = 0.0f;
        }
    }

private:
    void Tap(const engine::Finger& finger) {
        auto* physics = GetEngine().GetSystem<engine::PhysicsWorld>();
        if (camera == nullptr || physics == nullptr) {
            return;
        }
        const engine::Ray ray = camera->ScreenPointToRay(finger.screenPosition);
        // As in the game, the ray meets the block's own trigger volume, not the pieces.
        const auto hit = physics->Raycast(ray.origin, ray.direction, engine::UNLIMITED_DISTANCE,
                                          1u << utils::LayerNames::BREAKABLE_OBJECT_INT, true);
        if (!hit) {
            return; // a tap beside the block frees nothing
        }
        std::size_t freed = 0;
        // The iterator advances only in the else branch, because erase already returns the element
        // after the removed one. Taking a piece off the list also means a later tap cannot push it
        // again.
        for (auto it = _heldPieces.begin(); it != _heldPieces.end();) {
            engine::Rigidbody* body = *it;
            // The test uses the piece's position, not its nearest surface, so a large piece may
            // overlap the sphere and still stay held.
            if (glm::distance(body->GetTransform().GetPosition(), hit->point) <= freeRadius) {
                body->GetSceneObject().SetLayer(utils::LayerNames::ACTİVE_PİECES_INT);
                // Until its constraints are lifted a piece cannot move as the velocity set below
                // asks, so this comes first.
                body->SetConstraints(engine::RigidbodyConstraints::None);
                // A push out of the face that was tapped, spreading from the tapped point, so the
                // freed pieces spill out of the block instead of jamming against their neighbours.
                const glm::vec3 offset = body->GetTransform().GetPosition() - hit->point;
                // Removes the part of the offset along the face normal, leaving only sideways
                // spread. With offset (0.5, -0.3, 0.2) and normal (0, 0, -1) the spread is (0.5,
                // -0.3, 0), and the velocity becomes (1.5, -0.9, -6).
                const glm::vec3 spread = offset - hit->normal * glm::dot(offset, hit->normal);
                body->SetVelocity(hit->normal * BURST_SPEED + spread * (BURST_SPEED * 0.5f));
                body->WakeUp();
                it = _heldPieces.erase(it);
                ++freed;
            } else {
                ++it;
            }
        }
        // The ray can hit the block's volume where no held piece is within reach, for instance in
        // a part already emptied. Such a tap gives no particles and no sound.
        if (freed == 0) {
            return;
        }
        if (debris != nullptr) {
            debris->GetTransform().SetPosition(hit->point);
            debris->Play();
        }
        if (auto* audio = GetEngine().GetSystem<engine::Audio>()) {
            const auto& clips = audio->GetImpactClips();
            // Every 40 pieces move one clip further along, up to the last: 39 freed pieces play
            // clip 0, and 85 play clip 2 if there are at least three.
            const std::size_t grade = std::min<std::size_t>(clips.size() - 1, freed / 40);
            audio->PlayOneShot(clips[grade]);
        }
    }

    // Not owned: the bodies belong to the scene objects under blockSet, which must outlive their
    // entries here.
    std::vector<engine::Rigidbody*> _heldPieces;
    engine::Subscription _subscription;
    int _frames = 0;
    float _elapsed = 0.0f;
};

// The sample block: `pieces` cells of a square block, filled from the bottom layer up.
BlockSetData SampleBlock(const TestSceneSettings& settings) {
    // At least one piece keeps side at 1 or more and the grid from being empty.
    const int pieces = std::max(settings.pieces, 1);
    int side = 1;
    // Finds the smallest cube edge that holds all pieces, in whole numbers to avoid a rounded cube
    // root. 4096 pieces give 16, and 16000 give 26.
    while (side * side * side < pieces) {
        ++side;
    }
    BlockData block;
    block.name = "Block";
    // The height is rounded up so that a partly filled top layer still fits: 16000 pieces on a 26
    // by 26 base need 24 layers.
    block.gridSize = {side, (pieces + side * side - 1) / (side * side), side};
    for (int i = 0; i < pieces; ++i) {
        // x runs fastest, then z, then y. With side 16, piece 300 lands in cell (12, 1, 2).
        block.cells.emplace_back(i % side, i / (side * side), (i / side) % side);
    }
    block.materials.assign(BlockSetData::MATERIAL_TYPES, PIECE_COLOUR);
    block.thresholds = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    block.breakRateMultiplier = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    BlockSetData data;
    data.name = "Sandbox";
    // The width stays fixed whatever the piece count: 6 metres over 16 cells makes pieces of
    // 0.375.
    data.pieceSize = settings.blockWidth / static_cast<float>(side);
    data.themeMaterials.assign(std::begin(THEME_COLOURS), std::end(THEME_COLOURS));
    data.blocks.push_back(std::move(block));
    return data;
}

// The extent of what a block set shows, from its meshes' bounds (its parts are neither turned nor
// scaled).
glm::vec3 SetSize(engine::SceneObject& root) {
    // The limits start inside out, so the first mesh replaces both. If there is none, low stays
    // above high and the return line falls back to a unit cube, which keeps the camera distance
    // above zero.
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (engine::MeshFilter* filter : root.GetComponentsInChildren<engine::MeshFilter>(true)) {
        const glm::vec3 at = filter->GetTransform().GetPosition();
        low = glm::min(low, at + filter->GetMesh()->GetBounds().min);
        high = glm::max(high, at + filter->GetMesh()->GetBounds().max);
    }
    return glm::all(glm::lessThanEqual(low, high)) ? high - low : glm::vec3(1.0f);
}

void BuildTestScene(engine::Scene& scene, engine::Container& container, const TestSceneSettings& settings,
                    const Setting& setting) {
    // -- world
    AddSky(scene);
    AddSunLight(scene);

    AddFloor(scene, FLOOR_SIZE);

    auto& fog = AddFog(scene, FLOOR_SIZE);
    fog.GetTransform().SetPosition({0.0f, 0.0f, FLOOR_SIZE * 0.4f});

    // -- the sample block, from the game's block-set template, or a level's block set
    const BlockSetData data = SampleBlock(settings);
    auto& blockSet = scene.CreateObject("BlockSet");
    float size = data.pieceSize;
    // The sample block is framed by these nominal proportions; only a registered set is measured.
    glm::vec3 frame(settings.blockWidth, settings.blockWidth * 0.9f, settings.blockWidth);
    if (settings.blockSet.empty()) {
        scene.GetEngine().Instantiate(BlockSet::MakeTemplate(data, setting), &blockSet.GetTransform(),
                                      &container);
    } else {
        const std::string path = BlockSet::TemplatePath(settings.blockSet);
        const engine::ObjectTemplate* shown = scene.GetEngine().GetResources().FindTemplate(path);
        if (shown == nullptr) {
            throw std::runtime_error("sandbox: no block set is registered as \"" + path + "\"");
        }
        scene.GetEngine().Instantiate(*shown, &blockSet.GetTransform(), &container);
        frame = SetSize(blockSet);
        // No piece size is at hand for a registered set, so the particles are scaled from a
        // twentieth of its wider side: 6 metres gives 0.3.
        size = std::max(frame.x, frame.z) / 20.0f;
    }
    auto& sandbox = scene.CreateObject("Sandbox").AddComponent<Sandbox>();
    sandbox.freeRadius = settings.freeRadius;
    sandbox.blockSet = &blockSet;

    auto& debris = scene.CreateObject("Debris");
    auto& particles = debris.AddComponent<engine::ParticleSystem>();
    particles.bursts = {{0.0f, 24}};
    particles.startColor = DEBRIS;
    particles.minSize = size * 0.2f;
    particles.maxSize = size * 0.5f;
    sandbox.debris = &particles;

    // -- the game's camera angle: above and in front of the block, looking down at it
    auto& target = scene.CreateObject("CameraTarget");
    // Half the height puts the middle of the block, which rises from y = 0, at the point the
    // camera looks at.
    target.GetTransform().SetPosition({0.0f, frame.y * 0.5f, 0.0f});
    auto& mainCamera = scene.CreateObject("Main Camera");
    mainCamera.SetTag(utils::TagNames::MAİN_CAMERA);
    auto& camera = mainCamera.AddComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    mainCamera.AddComponent<engine::VirtualCameraBrain>();
    sandbox.camera = &camera;
    auto& startCamera = scene.CreateObject("StartCamera");
    auto& virtualCamera = startCamera.AddComponent<engine::VirtualCamera>();
    // A level's set is framed closer than the sample block, so its shape fills the view.
    const float reach =
        std::max(std::max(frame.x, frame.z), frame.y * 1.1f) * (settings.blockSet.empty() ? 1.0f : 0.7f);
    // Both parts scale with reach, so the viewing angle stays at about 36 degrees down for any
    // block size. The default block has reach 6 and an offset of (0, 9.6, -13.2).
    virtualCamera.followOffset = {0.0f, reach * 1.6f, -reach * 2.2f};
    virtualCamera.Follow(&target.GetTransform());
    virtualCamera.LookAt(&target.GetTransform());

    // -- the FPS label and a hint
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& label = scene.CreateObject("FPS", &canvas.GetTransform());
    auto& labelRect = label.AddComponent<engine::RectTransform>();
    labelRect.pivot = {0.0f, 1.0f};
    labelRect.SetPinned({0.0f, 1.0f}, {16.0f, -16.0f}, {240.0f, 44.0f});
    auto& fps = label.AddComponent<engine::Text>("FPS --");
    fps.fontSize = 30.0f;
    fps.alignment = engine::TextAlign::Left;
    fps.SetColor({1.0f, 1.0f, 1.0f, 0.9f});
    sandbox.fpsLabel = &fps;
    auto& hint = scene.CreateObject("Hint", &canvas.GetTransform());
    hint.AddComponent<engine::RectTransform>().SetPinned({0.5f, 0.0f}, {0.0f, 70.0f}, {500.0f, 50.0f});
    auto& hintText = hint.AddComponent<engine::Text>("Tap the block to break it");
    hintText.fontSize = 28.0f;
    hintText.SetColor({1.0f, 1.0f, 1.0f, 0.85f});
}

} // namespace

// The tuning sits behind a shared pointer because std::function needs a copyable callable and a
// unique_ptr alone is not; all copies of the builder then share one loaded asset.
std::function<void(engine::Scene&, engine::Container&)> MakeTestSceneBuilder(TestSceneSettings settings) {
    // Block pieces keep a pointer to the tuning asset; the builder keeps its own copy alive.
    auto tuning = std::make_shared<std::unique_ptr<Setting>>();
    return [settings, tuning](engine::Scene& scene, engine::Container& container) {
        // A Setting bound in the container takes precedence, and nothing is loaded then.
        if (const Setting* bound = container.TryResolve<Setting>("setting")) {
            BuildTestScene(scene, container, settings, *bound);
            return;
        }
        // Loaded on the first build that needs it and kept for later ones. Replacing it would
        // leave pieces of an earlier scene with a dangling pointer.
        if (!*tuning) {
            *tuning = std::make_unique<Setting>(Setting::Load(scene.GetEngine().GetResources()));
        }
        BuildTestScene(scene, container, settings, **tuning);
    };
}

} // namespace game
