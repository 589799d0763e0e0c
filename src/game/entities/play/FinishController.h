#pragma once
// The end-of-level check: won when the level's collapse has reached the tuning threshold, and
// the coins of the level: income multiplier x (coin multiplier x collapse), truncated.

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
class SettingsStore;
class SignalBus;
} // namespace engine

namespace game {

class BreakableObjectController;
class FallObjectInitialState;

class FinishController : public engine::Component {
public:
    engine::ParticleSystem* particleSystem = nullptr;         // optional, played at the finish
    FallObjectInitialState* fallObjectInitialState = nullptr; // injected
    std::int32_t earnCoinMultiplier = 5;

    void Inject(engine::Injector& in) override;

    void SetEarnCoinMultiplier(std::int32_t multiplier) { earnCoinMultiplier = multiplier; }
    void SetBreakableObjectController(BreakableObjectController* controller) {
        _breakableObjectController = controller;
    }
    // Won: the block count rises, new thresholds are asked for, then Finish. Otherwise no new
    // thresholds, and OpenLastChanceToEarnExtraBallPanelSignal lets the level flow decide.
    void CheckBreakableObject();
    // Ends the level: 2 balls for the next one (saved), LevelFinishedSignal or LevelFailedSignal
    // with the coins and the collapse.
    void Finish();

    [[nodiscard]] bool IsFinished() const { return _finish; }
    // income multiplier x (coin multiplier x collapse), truncated toward zero and held at 0 ..
    // the largest 32-bit value. The multiplier counts in whole tenths (IncomeTenths), so that
    // x2.4 pays exactly 2.4 times, whatever rounding the float carries.
    [[nodiscard]] static std::int32_t Coins(float incomeMultiplier, std::int32_t earnCoinMultiplier,
                                            std::int32_t collapse);
    // The income multiplier in whole tenths, the nearest to `incomeMultiplier` (0 for a negative
    // or broken one, at most a billion).
    [[nodiscard]] static std::int64_t IncomeTenths(float incomeMultiplier);

private:
    engine::SignalBus* _signalBus = nullptr;
    engine::SettingsStore* _store = nullptr; // where the progress record is saved; none in some tests
    BreakableObjectController* _breakableObjectController = nullptr;
    bool _finish = false;
};

} // namespace game
