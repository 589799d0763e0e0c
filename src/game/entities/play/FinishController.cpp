/*
 * Decides how a level ends and pays for it. CheckBreakableObject asks the block controller whether
 * the damage suffices: a win updates the progress record and goes straight on to Finish, otherwise
 * a signal goes out and Finish is left to a later caller. Finish saves the record, turns the
 * collapse into coins and reports both in one signal, chosen by _finish. The block controller has
 * to be set before either call.
 */
#include "game/entities/play/FinishController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/di/Container.h"
#include "engine/render/ParticleSystem.h"
#include "engine/signals/SignalBus.h"
#include "engine/storage/SettingsStore.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/save/FallObjectInitialState.h"
#include "game/save/FallObjectInitialStateSaver.h"
#include "game/signals/LevelFailedSignal.h"
#include "game/signals/LevelFinishedSignal.h"
#include "game/signals/OpenLastChanceToEarnExtraBallPanelSignal.h"

namespace game {

namespace {

constexpr std::int32_t NEXT_LEVEL_BALLS = 2;

} // namespace

void FinishController::Inject(engine::Injector& in) {
    // Any of the three may be null: without a bus no signal is sent, without a store nothing is
    // saved, but without the record the check and the finish throw.
    _signalBus = in.TryResolve<engine::SignalBus>();
    fallObjectInitialState = in.TryResolve<FallObjectInitialState>();
    _store = in.TryResolve<engine::SettingsStore>();
}

std::int64_t FinishController::IncomeTenths(float incomeMultiplier) {
    constexpr double MAX_TENTHS = 1.0e9;
    // The float 2.4 is really about 2.4000001; times ten and rounded it gives exactly 24.
    const double tenths = static_cast<double>(incomeMultiplier) * 10.0;
    // Written as a negated comparison so that NaN also lands here and gives 0.
    if (!(tenths > 0.0)) {
        return 0;
    }
    // Capped before rounding, so that even an infinite multiplier stays in llround's range.
    return std::llround(std::min(tenths, MAX_TENTHS));
}

std::int32_t FinishController::Coins(float incomeMultiplier, std::int32_t earnCoinMultiplier,
                                     std::int32_t collapse) {
    // Widened before multiplying, since the product of two 32-bit values can overflow 32 bits.
    // Example: 5 x 3 = 15 at x1.1 gives 15 * 11 / 10 = 16, the half coin dropped.
    const std::int64_t base = std::int64_t{earnCoinMultiplier} * collapse;
    if (base <= 0) {
        return 0;
    }
    // At most 2^31 x 10^9 before the division: within 64 bits.
    const std::int64_t coins = std::min<std::int64_t>(base, INT32_MAX) * IncomeTenths(incomeMultiplier) / 10;
    return static_cast<std::int32_t>(std::min<std::int64_t>(coins, INT32_MAX));
}

void FinishController::CheckBreakableObject() {
    if (_breakableObjectController == nullptr || fallObjectInitialState == nullptr) {
        throw std::logic_error(
            "FinishController: the check needs the level's blocks and the progress record");
    }
    if (_breakableObjectController->CheckDamageTakenEnough()) {
        // Set before Finish, which picks the won or failed signal by it; the record's changes
        // below also come first so that Finish saves them.
        _finish = true;
        fallObjectInitialState->currentBreakableObject += 1;
        fallObjectInitialState->setMassForBreakableObject = true;
        fallObjectInitialState->massForBreakFromLastBreakableObjectList.clear();
        Finish();
        return;
    }
    // The level is not over yet: Finish is not called here, and _finish stays as it was.
    fallObjectInitialState->setMassForBreakableObject = false;
    if (_signalBus != nullptr) {
        _signalBus->Fire(OpenLastChanceToEarnExtraBallPanelSignal{});
    }
}

void FinishController::Finish() {
    if (_breakableObjectController == nullptr || fallObjectInitialState == nullptr) {
        throw std::logic_error(
            "FinishController: the finish needs the level's blocks and the progress record");
    }
    // The level's end is one commit: the record's level fields here and the handler's booking.
    std::optional<engine::SettingsStore::Transaction> transaction;
    // The optional opens a transaction only when there is a store, and keeps it alive until the
    // function returns, past the signals fired below.
    if (_store != nullptr) {
        transaction.emplace(*_store);
    }
    // Must precede the save, which writes the record as it stands.
    fallObjectInitialState->ballCount = NEXT_LEVEL_BALLS;
    if (_store != nullptr) {
        FallObjectInitialStateSaver(*_store).SaveFallObjectInitialState(*fallObjectInitialState);
    }
    if (particleSystem != nullptr) {
        particleSystem->Play();
    }
    const std::int32_t collapse = _breakableObjectController->GetDamageTaken();
    const std::int32_t coins =
        Coins(fallObjectInitialState->currentIncomeMultiplier, earnCoinMultiplier, collapse);
    // Without a bus the record is still saved, but the coins are reported to nobody.
    if (_signalBus == nullptr) {
        return;
    }
    if (_finish) {
        _signalBus->Fire(LevelFinishedSignal(coins, collapse));
    } else {
        _signalBus->Fire(LevelFailedSignal(coins, collapse));
    }
}

} // namespace game
