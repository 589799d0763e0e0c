// rubbledrop: the game's program. Parses the command line, sets up the engine and the project,
// and runs the frame loop until the frame or time limit, or until the player quits.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "app/AutoPlay.h"
#include "app/CommandLine.h"
#include "app/UiAutomation.h"
#include "app/Windowed.h"
#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/log/DebugLog.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/render/Renderer.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/SettingsStore.h"
#include "engine/window/Screen.h"
#include "game/entities/blocks/BlockSet.h"
#include "game/entities/blocks/BlockSetDecreasing.h"
#include "game/entities/blocks/VoxImport.h"
#include "game/project/IntroScene.h"
#include "game/project/Project.h"
#include "game/scenes/DemolitionScene.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/TestScene.h"
#include "utils/SceneNames.h"

namespace {

// Set from the signal handler, which can reach nothing but a global; the loops poll it.
std::atomic<bool> g_interrupted{false};
// Whether the run has said that saving failed, so that it is said once.
bool g_saveFailureSaid = false;

std::atomic<int> g_signal{0};

#if !defined(__EMSCRIPTEN__)
std::atomic<bool> g_finished{false};
// The stop guard sleeps on this pipe; the signal handler and the end of the run each write a byte
// (write is safe in a handler, a condition variable is not), so it wakes at once for either.
int g_wakePipe[2] = {-1, -1};

void WakeTheGuard() {
    if (g_wakePipe[1] >= 0) {
        const int saved = errno; // a signal handler must leave errno as it found it
        const char byte = 1;
        (void)!write(g_wakePipe[1], &byte, 1);
        errno = saved;
    }
}
#endif

void OnSignal(int signal) {
    g_interrupted = true;
    g_signal = signal;
#if !defined(__EMSCRIPTEN__)
    WakeTheGuard();
#endif
}

#if !defined(__EMSCRIPTEN__)
// The loops see the signal between frames; a frame that takes long (a huge level's set-up) would
// keep the program past it. Every change is committed when it is made, so ending the process at
// once keeps everything that was saved: after STOP_WAIT the guard does so.
constexpr auto STOP_WAIT = std::chrono::milliseconds(700);

// Sleeps until a byte comes down the pipe or `timeoutMs` pass (-1: no limit); false only when the
// pipe can no longer be waited on. A wake may be early (an interrupted wait): callers check.
bool WaitForWake(int timeoutMs) {
    pollfd readable{g_wakePipe[0], POLLIN, 0};
    const int ready = poll(&readable, 1, timeoutMs);
    if (ready > 0) {
        char bytes[16];
        (void)!read(g_wakePipe[0], bytes, sizeof bytes);
    }
    return ready >= 0 || errno == EINTR;
}

void GuardTheStop() {
    while (!g_finished && !g_interrupted) {
        if (!WaitForWake(-1)) {
            return;
        }
    }
    const auto until = std::chrono::steady_clock::now() + STOP_WAIT;
    while (!g_finished) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            constexpr char LINE[] = "rubbledrop: stopped by a signal in the middle of a step; what was saved "
                                    "before it is kept\n";
            (void)!write(2, LINE, sizeof LINE - 1);
            _exit(128 + g_signal.load());
        }
        if (!WaitForWake(static_cast<int>(left.count()))) {
            std::this_thread::sleep_for(left);
        }
    }
}
#endif

bool LimitReached(const app::Options& options, engine::Engine& engine) {
    const auto& time = engine.GetTime();
    if (options.frames && time.frameCount >= *options.frames) {
        return true;
    }
    if (options.seconds && time.time + 1e-9 >= *options.seconds) {
        return true;
    }
    return false;
}

// A save that fails stops a headless or autoplay run: nobody sees the game's notice, and playing
// on would only pile up progress that is never stored. The line that says so; empty while saving
// works.
std::string SaveFailure(engine::Engine& engine) {
    const auto& store = engine.GetProjectContainer().Resolve<engine::SettingsStore>();
    if (store.GetSaveProblem() == engine::SettingsStore::SaveProblem::None) {
        return {};
    }
    g_saveFailureSaid = true;
    return "progress cannot be saved: " + store.GetSaveFailure() + "; stopping";
}

// The run's last save, so that an ended run (a limit, the player, a signal) stores what it has;
// a failure is said in one line and fails the run.
int SaveAtExit(engine::Engine& engine, int code) {
    auto& store = engine.GetProjectContainer().Resolve<engine::SettingsStore>();
    try {
        store.Save();
    } catch (const std::exception& e) {
        if (!g_saveFailureSaid) {
            std::cerr << "rubbledrop: progress cannot be saved: " << e.what() << "\n";
        }
        return code == 0 ? 1 : code;
    }
    return code;
}

int RunHeadless(engine::Engine& engine, const app::Options& options, app::UiAutomation& automation) {
    // An autoplay run ends by itself and is meant to be fast.
    const bool limited = options.frames || options.seconds || options.autoplay;
    // Without a limit the run is someone watching it: keep to real time instead of spinning.
    const auto frameTime = std::chrono::microseconds(1'000'000 / 60);
    auto next = std::chrono::steady_clock::now();
    while (!LimitReached(options, engine) && !engine.IsQuitRequested() && !g_interrupted) {
        std::string error;
        if (!automation.BeforeFrame(engine, error)) {
            std::cerr << "rubbledrop: " << app::EscapeForOneLine(error) << "\n";
            return 1;
        }
        engine.RunFrame(engine.GetTime().fixedDeltaTime);
        if (const std::string failure = SaveFailure(engine); !failure.empty()) {
            std::cerr << "rubbledrop: " << failure << "\n";
            return 1;
        }
        if (!limited) {
            next += frameTime;
            std::this_thread::sleep_until(next);
        }
    }
    return 0;
}

// The command line's quality is kept in the settings store for later runs; without one, the
// stored choice holds, and without that the renderer picks one for the GPU.
void ChooseRenderQuality(engine::Engine& engine, const app::Options& options) {
    static constexpr const char* KEY = "renderQuality";
    auto* store = engine.GetProjectContainer().TryResolve<engine::SettingsStore>();
    auto* renderer = engine.GetSystem<engine::Renderer>();
    std::optional<engine::RenderQuality> quality = options.quality;
    if (quality && store != nullptr) {
        store->SetString(KEY, engine::RenderQualityName(*quality));
        store->Save();
    } else if (!quality && store != nullptr && store->HasKey(KEY)) {
        quality = engine::RenderQualityFromName(store->GetString(KEY));
    }
    if (quality && renderer != nullptr) {
        renderer->SetQuality(*quality);
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "rubbledrop: " << parsed.error << "\n";
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::cout << app::HelpText();
        return 0;
    }

    if (options.decreasePieces) {
        return game::RunDecreasePiecesTool(*options.decreasePieces, std::cerr);
    }
    if (options.importVox) {
        game::VoxImportOptions import;
        import.pieceSize = options.pieceSize.value_or(import.pieceSize);
        import.blocks = options.blocksByPalette ? game::VoxImportOptions::Blocks::PaletteRow
                                                : game::VoxImportOptions::Blocks::Model;
        return game::RunImportVoxTool(*options.importVox, *options.out, import, std::cerr);
    }

#if !defined(__EMSCRIPTEN__)
    // The browser build has no threads, and a page is stopped by closing it.
    if (pipe(g_wakePipe) != 0) {
        std::cerr << "rubbledrop: cannot make the stop guard's pipe: " << std::strerror(errno) << '\n';
        return 1;
    }
    for (int end : g_wakePipe) {
        fcntl(end, F_SETFD, FD_CLOEXEC);
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK); // a handler's write never blocks
    }
#endif
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
#if !defined(__EMSCRIPTEN__)
    std::thread stopGuard(GuardTheStop);
    struct JoinAtEnd {
        std::thread& thread;
        ~JoinAtEnd() {
            g_finished = true;
            WakeTheGuard();
            thread.join();
        }
    } joinAtEnd{stopGuard};
#endif

    try {
        engine::EngineOptions engineOptions;
        engineOptions.headless = options.headless;
        engineOptions.debugTools = options.debug;
        std::optional<std::filesystem::path> dataDirOverride;
        if (options.dataDir) {
            dataDirOverride = *options.dataDir;
        }
        engineOptions.dataDir = engine::ResolveDataDirectory(dataDirOverride);
        // The game's own debug lines reach standard error only with --verbose; the log outlives
        // the engine, whose teardown may still write to it.
        // On the heap: in the browser main returns while the frames go on, and these stay.
        auto debugLog = std::make_unique<engine::DebugLog>(options.verbose);
        auto ownedEngine = std::make_unique<engine::Engine>(engineOptions);
        engine::Engine& engine = *ownedEngine;
        engine.GetProjectContainer().Bind<engine::DebugLog>().FromInstance(*debugLog);
        engine::AddPlatformSystems(engine);
        auto physics = engine::PhysicsWorld::FromAssets(engine);
        if (options.physicsClusters) {
            physics->GetSimulation().SetClustersEnabled(*options.physicsClusters);
        }
        engine.AddSystem(std::move(physics));
        game::ProjectOptions project;
        if (options.remoteConfig) {
            std::error_code ignored;
            if (!std::filesystem::is_regular_file(*options.remoteConfig, ignored)) {
                std::cerr << "rubbledrop: option --remote-config: no file \""
                          << app::EscapeForOneLine(*options.remoteConfig) << "\"\n";
                return 2;
            }
            project.remoteConfigFile = *options.remoteConfig;
        }
        project.adPolicy = options.ads;
        // A player's run offers the day's reward; headless runs (tests, bots, benchmarks) and the
        // autoplay player, whose lines account every coin to a level, leave it out.
        project.dailyReward = !options.headless && !options.autoplay;
        game::TestSceneSettings sandbox;
        sandbox.pieces = options.pieces.value_or(sandbox.pieces);
        sandbox.blockSet = options.blockSet.value_or("");
        sandbox.material = options.material;
        const auto sandboxBuilder = game::MakeTestSceneBuilder(sandbox);
        engine.RegisterScene(utils::SceneNames::TEST, sandboxBuilder);
        engine.RegisterScene(utils::SceneNames::GAME, game::MakeGameSceneBuilder());
        engine.RegisterScene(game::DemolitionSceneSettings::SCENE_NAME, game::MakeDemolitionSceneBuilder());
        game::RegisterProjectScenes(engine);
        // A mistyped option writes nothing: checked before the project makes its data folder.
        const std::string first = options.scene.value_or(game::IntroScene::SCENE_NAME);
        if (!engine.HasScene(first)) {
            std::cerr << "rubbledrop: option --scene: no scene named \"" << app::EscapeForOneLine(first)
                      << "\"\n";
            return 2;
        }
        game::SetUpProject(engine, project);
        if (!sandbox.blockSet.empty() &&
            engine.GetResources().FindTemplate(game::BlockSet::TemplatePath(sandbox.blockSet)) == nullptr) {
            std::cerr << "rubbledrop: option --blockset: no block set named \""
                      << app::EscapeForOneLine(sandbox.blockSet) << "\"\n";
            return 2;
        }
        app::AutoPlaySession* autoplay = nullptr;
        if (options.autoplay) {
            autoplay =
                &engine.AddSystem(std::make_unique<app::AutoPlaySession>(engine, options.levels.value_or(1)));
            autoplay->SetBuyUpgrades(options.buyUpgrades.value_or(true));
            autoplay->SetBuyUntilLevel(options.buyUntilLevel.value_or(0));
            autoplay->SetBuyBalls(options.buyBalls);
        }
        engine.LoadScene(first);
        auto ownedAutomation = std::make_unique<app::UiAutomation>(options.automation);
        app::UiAutomation& automation = *ownedAutomation;
        // A stuck autoplay run has said so on standard error; it fails the run.
        const auto result = [autoplay](int code) {
            return autoplay != nullptr && autoplay->HasFailed() ? 1 : code;
        };
        ChooseRenderQuality(engine, options);
        const float pixelRatio = options.pixelRatio.value_or(1.0f);
        const auto [pointsW, pointsH] = options.size.value_or(
            std::make_pair(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT));
        if (options.headless) {
            if (auto* screen = engine.GetSystem<engine::Screen>()) {
                screen->SetSize(static_cast<int>(static_cast<float>(pointsW) * pixelRatio),
                                static_cast<int>(static_cast<float>(pointsH) * pixelRatio));
                screen->SetDpiScale(pixelRatio);
            }
            return SaveAtExit(engine, result(RunHeadless(engine, options, automation)));
        }
        app::WindowOptions window;
        // A window cannot be made denser than the display: it gets the pixels of the dense screen.
        window.width = static_cast<int>(static_cast<float>(pointsW) * pixelRatio);
        window.height = static_cast<int>(static_cast<float>(pointsH) * pixelRatio);
        window.frames = options.frames;
        window.seconds = options.seconds;
        if (options.screenshot) {
            window.screenshot = *options.screenshot;
        }
        window.reportFrameTimes = options.verbose;
        window.beforeFrame = [&engine, &automation, autoplay](std::string& error) {
            if (autoplay != nullptr) {
                error = SaveFailure(engine);
                if (!error.empty()) {
                    return false;
                }
            }
            return automation.BeforeFrame(engine, error);
        };
        const int code = SaveAtExit(engine, result(app::RunWindowed(engine, window, &g_interrupted)));
        if (engine::FrameLoopReturnsAtOnce()) {
            // The page's frames still use them; they last as long as the page.
            (void)ownedAutomation.release();
            (void)ownedEngine.release();
            (void)debugLog.release();
        }
        return code;
    } catch (const std::exception& e) {
        std::cerr << "rubbledrop: " << e.what() << "\n";
        return 1;
    }
}
