/*
 * Creates the components that run a level, joins them to the cameras, UI and renderers passed in
 * as GamePlayWorld, and offers them to the container. AddGamePlayObjects puts them under one
 * "GamePlay" root and collects a pointer to each in GamePlayObjects, which BindGamePlayObjects
 * then binds one by one. The order matters where one component points at another: the shake camera
 * comes before its two users, and the ball list before the icon tables drawn from it. The Setting
 * is passed around by address, so it must outlive the scene's objects.
 */
#include "game/scenes/GamePlayObjects.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/di/Container.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/entities/ball/BallCatalogue.h"
#include "game/entities/ball/FallObjectController.h"
#include "game/entities/ball/MassCountImageSetter.h"
#include "game/entities/blocks/NextFallObjectDecoyPlacer.h"
#include "game/entities/camera/CameraShaker.h"
#include "game/entities/camera/ShakeCamera.h"
#include "game/entities/camera/SwapCameras.h"
#include "game/entities/play/DesignTool.h"
#include "game/entities/play/FallAndBreakableObjectSetter.h"
#include "game/entities/play/FeedbackClips.h"
#include "game/entities/play/FinishController.h"
#include "game/entities/play/FogPositionController.h"
#include "game/entities/play/ImpactFeedback.h"
#include "game/entities/play/ProgressBar.h"
#include "game/entities/play/SoundController.h"
#include "game/entities/play/TouchInput.h"

namespace game {

namespace {

// Gives a component an object of its own under the parent, so each one can be found by name and
// switched off without touching the others.
template <class T> T& OwnObject(engine::Scene& scene, engine::SceneObject& parent, const char* name) {
    return scene.CreateObject(name, &parent.GetTransform()).AddComponent<T>();
}

// Turns 0 to 255 channels into 0 to 1, while alpha is already a fraction and passes through
// unchanged. Rgb(255, 214, 64) gives about (1.0, 0.84, 0.25, 1.0).
glm::vec4 Rgb(int r, int g, int b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            a};
}

// The catalogue's entries with their templates; the templates are made once per run and reused by
// every later load of the scene.
std::vector<FallObjectData> CatalogueEntries(engine::Resources& resources, const Setting& setting) {
    const BallCatalogue catalogue = BallCatalogue::Load(resources);
    bool registered = true;
    for (const BallDefinition& ball : catalogue.balls) {
        // One missing template is enough to turn the flag off for good, and the whole catalogue is
        // then registered again, not just the missing ball. An empty catalogue leaves the flag
        // true and yields an empty list.
        registered = registered && resources.FindTemplate(BallCatalogue::TemplatePath(ball.name)) != nullptr;
    }
    return registered ? catalogue.Entries(resources) : catalogue.RegisterAll(resources, setting);
}

// The chips and dust of a contact: short-lived, drawn in two batches, a few dozen at a contact.
ImpactFeedback& AddImpactFeedback(engine::Scene& scene, engine::SceneObject& root, const Setting& setting,
                                  ShakeCamera& shake) {
    auto& object = scene.CreateObject("ImpactFeedback", &root.GetTransform());
    auto& feedback = object.AddComponent<ImpactFeedback>();
    // Only the address is kept here, as with the shake camera on the next line, which is the same
    // one CameraShaker uses.
    feedback.setting = &setting;
    feedback.shakeCamera = &shake;

    auto& chips = OwnObject<engine::ParticleSystem>(scene, object, "ImpactChips");
    // With its bursts cleared the system has no emission planned of its own; the chips come when
    // the feedback component asks for them through the pointer set below. The dust is set up the
    // same way.
    chips.bursts.clear();
    chips.maxParticles = 192;
    chips.material = std::make_shared<engine::Material>("ImpactChips", engine::MaterialShader::Lit);
    chips.fadeOverLifetime = false; // opaque: they shrink away instead
    chips.coneAngle = 75.0f;
    chips.minSpeed = 2.0f;
    chips.maxSpeed = 4.5f;
    chips.minLifetime = 0.45f;
    chips.maxLifetime = 0.8f;
    feedback.chips = &chips;

    auto& dust = OwnObject<engine::ParticleSystem>(scene, object, "ImpactDust");
    dust.bursts.clear();
    dust.maxParticles = 128;
    dust.mesh = engine::meshes::MakeSoftDisc();
    dust.material = std::make_shared<engine::Material>("ImpactDust", engine::MaterialShader::Unlit,
                                                       Rgb(184, 174, 158, 0.7f));
    // The soft disc is flat, so it has to turn towards the camera or it would vanish when seen
    // edge-on.
    dust.billboard = true;
    // Shrinking is switched off because dust spreads as it ages; left on, it would work against
    // the growth set on the next line.
    dust.shrinkOverLifetime = false;
    dust.growOverLifetime = 1.8f;
    dust.drag = 2.5f;
    dust.gravityModifier = -0.03f; // it hangs, then drifts up a little
    dust.coneAngle = 100.0f;
    dust.minSpeed = 1.0f;
    dust.maxSpeed = 3.0f;
    dust.minLifetime = 0.7f;
    dust.maxLifetime = 1.2f;
    feedback.dust = &dust;
    return feedback;
}

} // namespace

GamePlayThemes GamePlayThemes::Default() {
    GamePlayThemes themes;
    // Day, dusk, dawn, cool evening, desert, night: sky bottom and top, fog, floor tint.
    themes.gradients = {
        engine::Gradient::Vertical(Rgb(200, 225, 247), Rgb(56, 107, 217)),
        engine::Gradient::Vertical(Rgb(250, 196, 150), Rgb(120, 82, 170)),
        engine::Gradient::Vertical(Rgb(255, 226, 200), Rgb(105, 170, 220)),
        engine::Gradient::Vertical(Rgb(176, 214, 222), Rgb(40, 80, 120)),
        engine::Gradient::Vertical(Rgb(250, 228, 170), Rgb(220, 140, 70)),
        engine::Gradient::Vertical(Rgb(70, 80, 130), Rgb(15, 20, 45)),
    };
    // The sky, fog and floor lists run in parallel with six entries each, and one index means one
    // theme in all of them: index 5 is night throughout. A new theme needs an entry at the same
    // place in each list.
    themes.fogColors = {Rgb(204, 224, 245, 0.85f), Rgb(240, 190, 170, 0.85f), Rgb(250, 225, 205, 0.85f),
                        Rgb(170, 205, 215, 0.85f), Rgb(245, 220, 170, 0.85f), Rgb(60, 70, 115, 0.85f)};
    themes.floorColors = {Rgb(117, 179, 102, 0.35f), Rgb(196, 140, 110, 0.35f), Rgb(150, 200, 120, 0.35f),
                          Rgb(90, 150, 160, 0.35f),  Rgb(220, 190, 120, 0.35f), Rgb(60, 80, 110, 0.35f)};
    return themes;
}

// Takes no container, so building and binding stay separate steps and the caller decides when the
// finished objects become resolvable.
GamePlayObjects AddGamePlayObjects(engine::Scene& scene, const GamePlayWorld& world, const Setting& setting,
                                   const GamePlayThemes& themes) {
    engine::Engine& engine = scene.GetEngine();
    GamePlayObjects objects;
    auto& root = scene.CreateObject("GamePlay");

    auto& skins = OwnObject<FallObjectSkinController>(scene, root, "FallObjectSkinController");
    skins.fallObjectDataList = CatalogueEntries(engine.GetResources(), setting);
    // Points into the list itself, so it must be set after the list is filled; growing or
    // replacing the list later would leave it dangling. It also needs the catalogue to hold at
    // least one ball.
    skins.usingFallObjectData = &skins.fallObjectDataList.front(); // entry 0 is the starting ball
    objects.fallObjectSkinController = &skins;

    auto& touch = OwnObject<TouchInput>(scene, root, "TouchInput");
    touch.cam = world.camera;
    objects.touchInput = &touch;

    auto& balls = OwnObject<FallObjectController>(scene, root, "FallObjectController");
    balls.leftBallText = world.leftBallText;
    objects.fallObjectController = &balls;

    auto& progress = OwnObject<ProgressBar>(scene, root, "ProgressBar");
    progress.slider = world.progressSlider;
    progress.percentage = world.progressText;
    objects.progressBar = &progress;

    auto& finish = OwnObject<FinishController>(scene, root, "FinishController");
    // A burst of confetti from the level's spot when the level ends.
    auto& confettiObject = scene.CreateObject("FinishConfetti", &root.GetTransform());
    confettiObject.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    auto& confetti = confettiObject.AddComponent<engine::ParticleSystem>();
    // Two bursts, 60 pieces at once and 40 more after 0.15 seconds, make 100 in all.
    confetti.bursts = {{0.0f, 60}, {0.15f, 40}};
    confetti.startColor = Rgb(255, 214, 64);
    confetti.material =
        std::make_shared<engine::Material>("Confetti", engine::MaterialShader::Unlit, Rgb(255, 214, 64));
    confetti.coneAngle = 35.0f;
    confetti.minSpeed = 5.0f;
    confetti.maxSpeed = 9.0f;
    confetti.minLifetime = 1.0f;
    confetti.maxLifetime = 1.8f;
    confetti.gravityModifier = 0.6f;
    finish.particleSystem = &confetti;
    objects.finishController = &finish;

    // The sky objects and renderers come from the world and the colours from the themes; this
    // component is where the two meet.
    auto& setter = OwnObject<FallAndBreakableObjectSetter>(scene, root, "FallAndBreakableObjectSetter");
    setter.gradientSkyObjects = world.skies;
    setter.gradients = themes.gradients;
    setter.fogMeshRenderers = world.fogRenderers;
    setter.fogColor = themes.fogColors;
    setter.floorColor = themes.floorColors;
    setter.floorMeshRenderers = world.floorRenderers;
    objects.fallAndBreakableObjectSetter = &setter;

    objects.designTool = &OwnObject<DesignTool>(scene, root, "Level");

    auto& decoys = OwnObject<NextFallObjectDecoyPlacer>(scene, root, "NextLevels");
    decoys.referenceDecoyTransforms = world.decoyMarkers;
    objects.nextFallObjectDecoyPlacer = &decoys;

    // The fog controller moves its own object: the fog plane when there is one.
    auto& fog = world.fog != nullptr ? world.fog->AddComponent<FogPositionController>()
                                     : OwnObject<FogPositionController>(scene, root, "Fog");
    // Both markers are set whichever object carries the controller. Without a fog plane it moves
    // an empty object, and the rest of the scene still finds a controller to resolve.
    fog.closeReferenceTransform = world.fogClose;
    fog.farReferenceTransform = world.fogFar;
    objects.fogPositionController = &fog;

    auto& swap = OwnObject<SwapCameras>(scene, root, "SwapCameras");
    // Each camera is stored under its type, so a switch names the type and does not depend on the
    // order of this list.
    swap.cameras = {{utils::EnumHolder::CameraType::StartCamera, world.startCamera},
                    {utils::EnumHolder::CameraType::FinishCamera, world.finishCamera}};
    objects.swapCameras = &swap;

    // Created before CameraShaker and ImpactFeedback, because both keep a pointer to it and shake
    // the same virtual camera.
    auto& shake = OwnObject<ShakeCamera>(scene, root, "ShakeCamera");
    shake.virtualCamera = world.shakenCamera;
    objects.shakeCamera = &shake;
    auto& shaker = OwnObject<CameraShaker>(scene, root, "CameraShaker");
    shaker.setting = &setting;
    shaker.shakeCamera = &shake;
    objects.cameraShaker = &shaker;
    objects.impactFeedback = &AddImpactFeedback(scene, root, setting, shake);

    // Made by hand and not through OwnObject, because the object itself is needed again below to
    // carry the AudioSource.
    auto& soundObject = scene.CreateObject("SoundController", &root.GetTransform());
    auto& sound = soundObject.AddComponent<SoundController>();
    // When the engine runs without an audio system, the clips and the source stay unset, but the
    // component is still created so that the binding has something to bind.
    if (auto* audio = engine.GetSystem<engine::Audio>()) {
        sound.audioClips = audio->GetImpactClips();
        sound.clips = SharedFeedbackClips();
        sound.audioSource = &soundObject.AddComponent<engine::AudioSource>();
    }
    sound.setting = &setting;
    objects.soundController = &sound;

    auto& icons = OwnObject<MassCountImageSetter>(scene, root, "MassCountImageSetter");
    icons.image = world.massImage;
    icons.frameImage = world.massFrameImage;
    // The icon tables are indexed by ball id, so their size follows the highest id and not the
    // number of balls. Ids 0, 2 and 5 give six slots, of which 1, 3 and 4 keep an unset sprite and
    // plain white. Starting from 0 guarantees at least one slot.
    std::int32_t highest = 0;
    for (const FallObjectData& data : skins.fallObjectDataList) {
        highest = std::max(highest, data.id);
    }
    const auto count = static_cast<std::size_t>(highest) + 1;
    icons.sprites.resize(count);
    icons.colors.resize(count, glm::vec4(1.0f));
    // The ring sprite is made once and that one value is copied into every slot, including those
    // no ball uses.
    icons.frameSprites.assign(count, engine::Sprite::Make(engine::SpriteShape::Ring, "BallFrame"));
    for (const FallObjectData& data : skins.fallObjectDataList) {
        // A negative id would turn into a huge index in the cast, so such a ball gets no icon. If
        // two balls share an id, the later one in the list wins.
        if (data.id >= 0) {
            icons.sprites[static_cast<std::size_t>(data.id)] = data.sprite;
            icons.colors[static_cast<std::size_t>(data.id)] = data.iconColour;
        }
    }
    objects.massCountImageSetter = &icons;
    return objects;
}

// Dereferences every pointer, so it needs the complete set that AddGamePlayObjects returns; a
// partly filled struct would break here. A component added to that struct needs its own line below
// before others can resolve it.
void BindGamePlayObjects(engine::Container& container, const GamePlayObjects& objects) {
    container.Bind<TouchInput>().FromInstance(*objects.touchInput).AsCached();
    container.Bind<FallObjectController>().FromInstance(*objects.fallObjectController).AsCached();
    container.Bind<ProgressBar>().FromInstance(*objects.progressBar).AsCached();
    container.Bind<FinishController>().FromInstance(*objects.finishController).AsCached();
    container.Bind<FallAndBreakableObjectSetter>()
        .FromInstance(*objects.fallAndBreakableObjectSetter)
        .AsCached();
    container.Bind<DesignTool>().FromInstance(*objects.designTool).AsCached();
    container.Bind<NextFallObjectDecoyPlacer>().FromInstance(*objects.nextFallObjectDecoyPlacer).AsCached();
    container.Bind<FogPositionController>().FromInstance(*objects.fogPositionController).AsCached();
    container.Bind<SwapCameras>().FromInstance(*objects.swapCameras).AsCached();
    container.Bind<CameraShaker>().FromInstance(*objects.cameraShaker).AsCached();
    container.Bind<ShakeCamera>().FromInstance(*objects.shakeCamera).AsCached();
    container.Bind<ImpactFeedback>().FromInstance(*objects.impactFeedback).AsCached();
    container.Bind<SoundController>().FromInstance(*objects.soundController).AsCached();
    container.Bind<MassCountImageSetter>().FromInstance(*objects.massCountImageSetter).AsCached();
    container.Bind<FallObjectSkinController>().FromInstance(*objects.fallObjectSkinController).AsCached();
}

} // namespace game
