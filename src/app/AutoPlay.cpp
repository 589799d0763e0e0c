/*
 * Plays levels unattended and writes one JSON line per level end. A loaded game scene gets a
 * player component, whose level-end callback only stores its report; the line goes out when the
 * frame ends, in Render, or when the next game scene loads, whichever comes first. PollInput and
 * EndFrame bracket a frame, and their samples gather until a game scene load clears them. Each
 * printed report counts toward the limit that makes the engine quit.
 */
#include "app/AutoPlay.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/ThreadCpuClock.h"
#include "engine/scene/Scene.h"
#include "utils/SceneNames.h"

namespace app {

namespace {

// The value below which 99 % of the samples lie (nearest rank).
double Percentile99(std::vector<double> samples) {
    if (samples.empty()) {
        return 0.0;
    }
    std::sort(samples.begin(), samples.end());
    // Ranks count from 1, hence the -1 on the index: 150 samples give ceil(148.5) = 149 and index
    // 148, while 50 give ceil(49.5) = 50, the largest sample.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

// The process's resident memory in KiB (0 where the system does not tell).
long ResidentKilobytes() {
#if defined(__EMSCRIPTEN__)
    // The game's memory is the WebAssembly memory (64 KiB pages); the /proc/self/statm a node
    // run could read counts node's own pages, in the host's page size.
    return static_cast<long>(__builtin_wasm_memory_size(0)) * 64;
#else
    std::ifstream statm("/proc/self/statm");
    long sizePages = 0;
    long residentPages = 0;
    // The first two fields of statm are the total and the resident size, both in pages; the first
    // is read only to reach the second.
    if (!(statm >> sizePages >> residentPages)) {
        return 0;
    }
    return residentPages * (sysconf(_SC_PAGESIZE) / 1024);
#endif
}

} // namespace

AutoPlaySession::AutoPlaySession(engine::Engine& engine, int levels, std::FILE* out)
    : _engine(&engine), _levels(levels), _out(out), _frameStart(Clock::now()),
      _frameCpuStart(engine::ThreadCpuSeconds()), _levelStart(Clock::now()) {
    // The callback captures this, so the session must stay at one address while subscribed; its
    // copy operations are deleted.
    _subscription = engine.sceneLoaded.Subscribe(
        [this](engine::Scene& scene, engine::LoadSceneMode) { OnSceneLoaded(scene); });
}

AutoPlaySession::~AutoPlaySession() = default;

void AutoPlaySession::OnSceneLoaded(engine::Scene& scene) {
    if (scene.GetName() != utils::SceneNames::GAME) {
        return;
    }
    // A failed level reloads in the frame it ended: its line goes out before the next level's
    // clock starts.
    const Clock::time_point now = EndFrame();
    // Report reads the frame samples and _levelStart, so it must run before they are reset below.
    // On the first game scene nothing is pending and it prints nothing.
    Report(now);
    _frameMs.clear();
    _frameCpuMs.clear();
    _frameStart = now;
    _frameCpuStart = engine::ThreadCpuSeconds();
    _levelStart = now;
    auto& player = scene.CreateObject("AutoPlayer").AddComponent<game::AutoPlayer>();
    // The buying settings are copied here, so a setter called later takes effect from the next
    // game scene.
    player.buyUpgrades = _buyUpgrades;
    player.buyUntilLevel = _buyUntilLevel;
    player.buyBalls = _buyBalls;
    player.onLevelEnd = [this](const game::AutoPlayReport& report) {
        _pending = report;
        // While the level's pieces are still there.
        if (const auto* physics = _engine->GetSystem<engine::PhysicsWorld>()) {
            const auto debris = physics->GetSimulation().GetDebrisFigures();
            _debrisTravel = debris.meanTravel;
            _debrisSpread = debris.spread;
        }
    };
    player.onStuck = [this] {
        std::fprintf(stderr, "rubbledrop: autoplay: the level has not ended after %.0f seconds; stopping\n",
                     game::AutoPlayer::MAX_LEVEL_SECONDS);
        // A stuck level leaves no pending report here, so it prints no line and does not count as
        // a level end; HasFailed tells the caller.
        _failed = true;
        _engine->Quit();
    };
}

void AutoPlaySession::PollInput() {
    // The wall span encloses the thread span, so a frame's processor time never exceeds its wall time.
    _frameStart = Clock::now();
    _frameCpuStart = engine::ThreadCpuSeconds();
}

void AutoPlaySession::Render() {
    Report(EndFrame());
}

AutoPlaySession::Clock::time_point AutoPlaySession::EndFrame() {
    // The thread clock is read before the wall clock, the reverse of PollInput, which keeps the
    // processor span inside the wall span.
    _frameCpuMs.push_back(1000.0 * (engine::ThreadCpuSeconds() - _frameCpuStart));
    const Clock::time_point now = Clock::now();
    _frameMs.push_back(std::chrono::duration<double, std::milli>(now - _frameStart).count());
    return now;
}

void AutoPlaySession::Report(Clock::time_point now) {
    if (!_pending) {
        return;
    }
    const double wallMs = std::chrono::duration<double, std::milli>(now - _levelStart).count();
    const std::string line = FormatLine(*_pending, wallMs, Percentile99(_frameMs), Percentile99(_frameCpuMs),
                                        ResidentKilobytes(), _debrisTravel, _debrisSpread);
    std::fprintf(_out, "%s\n", line.c_str());
    // Flushing lets a program reading through a pipe see each level as it ends.
    std::fflush(_out);
    // Clearing the report keeps the next frame's Render from printing and counting the same level
    // again.
    _pending.reset();
    if (++_levelEnds >= _levels) {
        _engine->Quit();
    }
}

std::string AutoPlaySession::FormatLine(const game::AutoPlayReport& r, double wallMs, double stepMsP99,
                                        double stepCpuMsP99, long rssKb, double debrisTravel,
                                        double debrisSpread) {
    // snprintf cuts the text at 767 characters, so a new field must still leave the whole line
    // within this buffer.
    char line[768];
    std::snprintf(
        line, sizeof(line),
        "{\"level\": %d, \"entry\": %d, \"result\": \"%s\", \"collapse\": %d, \"coins_earned\": %d, "
        "\"coins_total\": %d, \"balls_dropped\": %d, \"pieces_freed\": %d, \"sim_seconds\": %.3f, "
        "\"videos_watched\": %d, \"multiplier\": %d, \"coins_spent\": %d, "
        "\"upgrades\": {\"mass\": %d, \"speed\": %d, \"income\": %d}, \"ball\": %d, \"wall_ms\": %.1f, "
        "\"step_ms_p99\": %.3f, \"step_cpu_ms_p99\": %.3f, \"rss_kb\": %ld, \"pieces_displaced\": %d, "
        "\"pieces_floating\": %d, \"set_width\": %.3f, \"ui_cover\": %.3f, \"debris_travel\": %.3f, "
        "\"debris_spread\": %.3f}",
        r.level, r.entry, r.won ? "won" : "failed", r.collapse, r.coinsEarned, r.coinsTotal, r.ballsDropped,
        r.piecesFreed, r.simSeconds, r.videosWatched, r.multiplier, r.coinsSpent, r.upgrades.mass,
        r.upgrades.speed, r.upgrades.income, r.ball, wallMs, stepMsP99, stepCpuMsP99, rssKb,
        r.piecesDisplaced, r.piecesFloating, r.setWidth, r.uiCover, debrisTravel, debrisSpread);
    return line;
}

} // namespace app
