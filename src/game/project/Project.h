#pragma once
// Setting up the run's project: call SetUpProject once, after the engine's systems are added and
// before the first scene loads, then RegisterProjectScenes, then load IntroScene::SCENE_NAME.

#include <filesystem>
#include <optional>

namespace engine {
class Engine;
enum class AdPolicy;
} // namespace engine

namespace game {

struct ProjectOptions {
    // The remote values; remote-config.json in the data directory when not given.
    std::optional<std::filesystem::path> remoteConfigFile;
    // How ads end; headless runs default to none (no ad ever fills), windows to the panels.
    std::optional<engine::AdPolicy> adPolicy;
    // The daily reward. The program offers it to players; set-ups for tests and the autoplay
    // player (whose lines account every coin to a level) leave it out.
    bool dailyReward = false;
};

// Fills the engine's project container and initialises it: the platform services the game uses
// (the settings store settings.sqlite and the event log events.jsonl in the data directory, the
// analytics, attribution and app-events services, the build settings of assets/), then
// ProjectInstaller with the tuning asset of assets/setting.json. The services live until the engine ends; the
// store saves when it closes. Throws std::runtime_error when the engine has no data directory, or naming the
// file when the store or the build settings cannot be read. Remote values and term tables that cannot be
// read are reported and replaced by the built-in ones.
void SetUpProject(engine::Engine& engine, const ProjectOptions& options = {});

// Registers the intro scene and, unless a "Game" scene is registered already, an empty "Game"
// that a later registration replaces.
void RegisterProjectScenes(engine::Engine& engine);

} // namespace game
