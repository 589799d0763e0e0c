/*
 * Builds the run's shared objects in the project container and registers the scenes. SetUpProject
 * binds the platform services first, then adds the save notice, the tuning and the daily reward,
 * and last runs the game's own installer and applies the stored switches. Each object is handed to
 * the container or added to the engine as a system, so the references passed between them stay
 * valid after the set-up functions return. RegisterProjectScenes only registers builders and loads
 * nothing.
 */
#include "game/project/Project.h"

#include <iostream>
#include <memory>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/di/Container.h"
#include "engine/i18n/Localization.h"
#include "engine/services/AdService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AppEventsService.h"
#include "engine/services/AttributionService.h"
#include "engine/services/EventLog.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/storage/SettingsStore.h"
#include "game/data/Setting.h"
#include "game/economy/DailyReward.h"
#include "game/entities/blocks/BlockSet.h"
#include "game/managers/AdSettings.h"
#include "game/managers/AdjustSettings.h"
#include "game/managers/PlayerSwitches.h"
#include "game/project/IntroScene.h"
#include "game/project/ProjectInstaller.h"
#include "game/save/FallObjectInitialStateSaver.h"
#include "game/save/IPreferencesManager.h"
#include "game/save/PreferencesManager.h"
#include "game/scenes/IntroSceneBuilder.h"
#include "game/views/CoinsShown.h"
#include "game/views/SaveProblemNotice.h"
#include "utils/SceneNames.h"

namespace game {

namespace {

constexpr const char* SETTINGS_FILE = "settings.sqlite";

// Makes `object` owned by the container and bound as T.
template <class T> T& BindOwned(engine::Container& container, std::unique_ptr<T> object) {
    // The reference is taken before the move, because `object` is null once the container has it.
    T& ref = *object;
    container.Own(std::move(object));
    container.Bind<T>().FromInstance(ref);
    return ref;
}

void BindPlatformServices(engine::Engine& engine, engine::Container& container,
                          const ProjectOptions& options) {
    const auto& dataDir = engine.GetOptions().dataDir;
    // Checked before anything is built, since the paths of the store and the event log are formed
    // from this directory; an empty one would turn them into paths relative to the working
    // directory.
    if (dataDir.empty()) {
        throw std::runtime_error("the project needs a data directory for its settings and events");
    }
    // The start-up write check tries the keys of both records, which a file may refuse alone.
    BindOwned(container,
              std::make_unique<engine::SettingsStore>(
                  dataDir / SETTINGS_FILE,
                  std::vector<std::string>{PreferencesManager::KEY, FallObjectInitialStateSaver::KEY}));
    // The log comes before the analytics, attribution, app-events and ad services, because each of
    // them is constructed with a reference to it.
    auto& log = BindOwned(container, std::make_unique<engine::EventLog>(engine::EventLog::PathIn(dataDir)));
    BindOwned(container, std::make_unique<engine::AnalyticsService>(log));
    BindOwned(container, std::make_unique<engine::AttributionService>(log));
    BindOwned(container, std::make_unique<engine::AppEventsService>(log, engine.GetMainThreadQueue()));
    // One build-settings file feeds both settings objects, so it is loaded once and each picks its
    // own part.
    const auto& buildSettings = engine.GetResources().LoadJson(AdjustSettings::FILE_NAME);
    BindOwned(container, std::make_unique<AdjustSettings>(AdjustSettings::FromBuildSettings(buildSettings)));
    BindOwned(container, std::make_unique<AdSettings>(AdSettings::FromBuildSettings(buildSettings)));
    // A system, so that its delays and panels run every frame; it outlives every scene object.
    const engine::AdPolicy adPolicy =
        options.adPolicy.value_or(engine.IsHeadless() ? engine::AdPolicy::None : engine::AdPolicy::Panel);
    // The engine owns this service, so the container is given only a reference and must not own it
    // as well. A policy set in the options wins even in a headless run.
    auto& ads = engine.AddSystem(std::make_unique<engine::AdService>(engine, log, adPolicy));
    container.Bind<engine::AdService>().FromInstance(ads);
    const auto remoteFile = options.remoteConfigFile.value_or(engine::RemoteConfigService::PathIn(dataDir));
    BindOwned(container, std::make_unique<engine::RemoteConfigService>(
                             engine::RemoteConfigService::FromFile(remoteFile)));
    const auto termFolder = engine.GetResources().AssetPath(engine::Localization::DEFAULT_FOLDER);
    BindOwned(container, std::make_unique<engine::Localization>(engine::Localization::Load(
                             termFolder, engine::Localization::LanguageFromEnvironment(), std::cerr)));
}

} // namespace

void SetUpProject(engine::Engine& engine, const ProjectOptions& options) {
    engine::Container& container = engine.GetProjectContainer();
    BindPlatformServices(engine, container, options);
    // This has to follow BindPlatformServices, which binds the store and the localization resolved
    // here.
    engine.AddSystem(std::make_unique<SaveProblemNotice>(engine, container.Resolve<engine::SettingsStore>(),
                                                         container.Resolve<engine::Localization>()));
    auto setting = std::make_unique<Setting>(Setting::Load(engine.GetResources()));
    // The reference to the heap object survives the move of its pointer, so `tuning` stays usable
    // below.
    Setting& tuning = *setting;
    // Only ownership is handed over here, without BindOwned, because ProjectInstaller binds the
    // tuning itself under an id.
    container.Own(std::move(setting));
    // With the reward left out, DailyReward gets an empty coin list but is still bound, so code
    // that resolves it works in both set-ups.
    auto dailyReward = std::make_unique<DailyReward>(options.dailyReward ? tuning.dailyRewardCoins
                                                                         : std::vector<std::int32_t>{});
    container.Bind<DailyReward>().FromInstance(*dailyReward);
    container.Own(std::move(dailyReward));
    BindOwned(container, std::make_unique<CoinsShown>());
    // The music loops for the whole run, under every scene; the Music switch turns it on and off.
    if (auto* audio = engine.GetSystem<engine::Audio>(); audio != nullptr && tuning.music) {
        audio->SetMusic(audio->GetMusicLoop(), tuning.musicVolume);
    }
    // Block-set templates read their thresholds from the tuning, which lives as long as the project.
    BlockSet::RegisterAll(engine.GetResources(), tuning);
    // The order of these three calls matters: the bindings must be complete before the install is
    // finished, and the objects exist before they are initialised. The preferences manager
    // resolved afterwards comes from this installer.
    container.Install<ProjectInstaller>(tuning);
    container.FinishInstall();
    container.Initialize();
    // The stored switches hold from the first frame, before any settings popup is opened.
    PlayerSwitches::Apply(engine, container.Resolve<IPreferencesManager>());
}

void RegisterProjectScenes(engine::Engine& engine) {
    engine.RegisterScene(IntroScene::SCENE_NAME, BuildIntroScene);
    // Without this check, the empty scene would be registered over a real game scene that the
    // program had set up earlier.
    if (!engine.HasScene(utils::SceneNames::GAME)) {
        engine.RegisterScene(utils::SceneNames::GAME, [](engine::Scene&, engine::Container&) {});
    }
}

} // namespace game
