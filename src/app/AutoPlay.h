#pragma once
// The autoplay run: every game scene gets a plain player (game::AutoPlayer), and every level end
// prints one JSON line on standard output:
//   {"level": L, "entry": E, "result": "won", "collapse": C, "coins_earned": X, "coins_total": T,
//    "balls_dropped": B, "pieces_freed": P, "sim_seconds": S, "videos_watched": V, "multiplier": M,
//    "coins_spent": K, "upgrades": {"mass": m, "speed": s, "income": i}, "wall_ms": W, "step_ms_p99": Q,
//    "step_cpu_ms_p99": U, "rss_kb": R, ..., "debris_travel": D, "debris_spread": F}
// "coins_spent" is what the upgrades bought before the level's first drop cost; "upgrades" are the
// levels the market's cards show after the level (mass from 1, speed and income from 0).
// "coins_earned" is what the level credited (a failed level's coins, and what leaving the
// end-of-level popup paid: the level's coins times "multiplier"). "rss_kb" is the process's
// resident memory when the line is written, so a long run shows whether memory grows per level.
// "step_ms_p99" is the 99th percentile of the frames' wall time, "step_cpu_ms_p99" that of the
// processor time the game's thread spent on them, which other programs on a busy machine do not
// inflate.
// "debris_travel" and "debris_spread" are, at the level's end, the mean distance the level's freed
// pieces moved from where they were freed and the standard deviation of where they ended.
// The session is also an engine system, so that it times whole frames (from input to the end of
// rendering); after the given number of level ends it asks the engine to quit.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/util/Event.h"
#include "game/autoplay/AutoPlayer.h"

namespace engine {
class Engine;
}

namespace app {

class AutoPlaySession : public engine::EngineSystem {
public:
    // Subscribes to the engine's scene loads; `levels` level ends end the run.
    AutoPlaySession(engine::Engine& engine, int levels, std::FILE* out = stdout);
    ~AutoPlaySession() override;
    AutoPlaySession(const AutoPlaySession&) = delete;
    AutoPlaySession& operator=(const AutoPlaySession&) = delete;

    // Whether the player buys upgrades between levels (on unless --buy none).
    void SetBuyUpgrades(bool buy) { _buyUpgrades = buy; }
    // The last level at which it buys them (0: every level; --buy-until).
    void SetBuyUntilLevel(int level) { _buyUntilLevel = level; }
    // Whether the player also buys the cheapest affordable common ball between levels (--shop).
    void SetBuyBalls(bool buy) { _buyBalls = buy; }

    void PollInput() override;
    void Render() override;

    [[nodiscard]] int GetLevelEnds() const { return _levelEnds; }
    // True when a level got stuck and the run was stopped.
    [[nodiscard]] bool HasFailed() const { return _failed; }
    // One report as its JSON line (no line break).
    [[nodiscard]] static std::string FormatLine(const game::AutoPlayReport& report, double wallMs,
                                                double stepMsP99, double stepCpuMsP99, long rssKb,
                                                double debrisTravel = 0.0, double debrisSpread = 0.0);

private:
    using Clock = std::chrono::steady_clock;

    void OnSceneLoaded(engine::Scene& scene);
    // Records the frame that began at _frameStart as ending now; returns the time it ended.
    Clock::time_point EndFrame();
    // Prints the pending report, if any, as of `now`.
    void Report(Clock::time_point now);

    engine::Engine* _engine;
    int _levels;
    std::FILE* _out;
    engine::Subscription _subscription;
    int _levelEnds = 0;
    bool _failed = false;
    bool _buyUpgrades = true;
    int _buyUntilLevel = 0;
    bool _buyBalls = false;
    std::optional<game::AutoPlayReport> _pending;
    double _debrisTravel = 0.0; // of the pending report's level
    double _debrisSpread = 0.0;
    Clock::time_point _frameStart;
    double _frameCpuStart = 0.0; // thread seconds
    Clock::time_point _levelStart;
    std::vector<double> _frameMs;    // of the current level's frames
    std::vector<double> _frameCpuMs; // the same frames' thread time
};

} // namespace app
