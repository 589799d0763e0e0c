/*
 * Plays, completes, restarts and kills the tween records in _tweens, and counts their targets in
 * _targetCounts so that target queries can often answer without a scan. Update takes each
 * top-level record through Admit and then Step, which waits out the delay, starts the record,
 * applies its value and runs its callbacks. Kills only mark a record; the list shrinks in Compact,
 * when the outermost WalkGuard ends. An error found by Admit is held in _refusal until Refuse can
 * throw it with no walk under way.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>

#include "engine/tween/TweenRecord.h"
#include "engine/util/ScopedFlag.h"

namespace engine {

using detail::TweenRecord;

namespace {

// A tween whose setter or callback threw: gone, without running anything more of it.
void KillQuietly(TweenRecord& record) {
    record.killed = true;
    if (record.sequence) {
        for (auto& item : record.sequence->items) {
            if (item.tween) {
                KillQuietly(*item.tween);
            }
        }
    }
}

// The first value tween in the tree that no target covers: its own or a sequence's around it.
const TweenRecord* FindUntargeted(const TweenRecord& record, bool covered) {
    // Passed by value down the tree: a sequence's target covers everything inside it, but one
    // child's target does not cover its siblings.
    covered = covered || record.target != nullptr;
    if (!covered && record.valueKind != nullptr) {
        return &record;
    }
    if (record.sequence) {
        for (const auto& item : record.sequence->items) {
            if (item.tween) {
                if (const TweenRecord* found = FindUntargeted(*item.tween, covered)) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Playing
// ---------------------------------------------------------------------------------------------

TweenManager::~TweenManager() = default;

TweenManager::WalkGuard::~WalkGuard() {
    // Guards nest when a callback kills or restarts tweens. Inside an Update a kill takes the
    // depth from 1 to 2 and back to 1, so nothing is erased until the Update's own guard brings it
    // to 0.
    if (--_manager._walkDepth == 0) {
        _manager.Compact();
    }
}

std::shared_ptr<TweenRecord> TweenManager::NewRecord(float duration, Ease ease) {
    auto record = std::make_shared<TweenRecord>();
    record->manager = this;
    // A negative duration, an infinity and NaN all become 0, so later code meets only finite
    // lengths.
    record->duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    record->ease = ease;
    return record;
}

Tween TweenManager::Add(std::shared_ptr<TweenRecord> record) {
    CountTarget(record->target, 1);
    // Taken before the move below, which leaves `record` empty.
    std::weak_ptr<TweenRecord> weak = record;
    // Tweens added during an update sit past the walked range and start on the next update.
    _tweens.push_back(std::move(record));
    return Tween(std::move(weak));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (_updating) {
        throw std::logic_error("TweenManager::Update: called from inside a tween callback");
    }
    if (_tweens.empty()) {
        return;
    }
    {
        WalkGuard guard(*this);
        const ScopedFlag updating(_updating);
        // Written as a test for greater than zero so that NaN gives 0 too, not just negative
        // steps.
        const double scaled = deltaTime > 0.0f ? static_cast<double>(deltaTime) : 0.0;
        const double unscaled = unscaledDeltaTime > 0.0f ? static_cast<double>(unscaledDeltaTime) : 0.0;
        const std::size_t count = _tweens.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<TweenRecord> record = _tweens[i]; // the list may grow while this one plays
            // A tween placed in a sequence stays listed until the next Compact, so its parent is
            // tested to keep it from playing twice. Admit comes last because it can kill: a paused
            // tween is not judged until it plays.
            if (record->killed || record->parent != nullptr || record->paused || !Admit(*record)) {
                continue;
            }
            const double step = record->ignoreTimeScale ? unscaled : scaled;
            if (_options.safeMode) {
                StepSafely(*record, step);
            } else {
                Step(*record, step);
            }
        }
    }
    // Must stay outside the block above: Refuse does nothing until the guard has brought
    // _walkDepth back to 0.
    Refuse();
}

bool TweenManager::Admit(TweenRecord& record) {
    if (record.admitted) {
        return true;
    }
    // Set before the check, so the verdict is reached once and a later change of target is not
    // looked at again.
    record.admitted = true;
    const TweenRecord* untargeted = FindUntargeted(record, false);
    if (untargeted == nullptr) {
        return true;
    }
    // Only the first refusal of a walk keeps its message; later ones are still killed.
    if (_refusal.empty()) {
        _refusal =
            std::string("TweenManager: refused a ") + untargeted->valueKind + " tween '" + untargeted->id +
            "' with no target: it writes through raw pointers and could outlive what it writes. Call "
            "SetTarget with the Component or SceneObject it writes into (the engine kills its tweens "
            "when it is destroyed), or an owner that kills its tweens by target, before its first update";
    }
    KillQuietly(record);
    return false;
}

void TweenManager::Refuse() {
    if (_walkDepth == 0 && !_refusal.empty()) {
        std::string message = std::move(_refusal);
        // A moved-from string has no guaranteed content, and anything left in it would be thrown
        // again by the next call.
        _refusal.clear();
        throw std::logic_error(message);
    }
}

void TweenManager::Step(TweenRecord& record, double deltaTime) {
    if (!record.delayDone) {
        record.delayElapsed += deltaTime;
        if (record.delayElapsed < record.delay) {
            return;
        }
        // The part of the step beyond the delay is played at once. With a delay of 0.5, 0.4
        // already waited and a step of 0.2, the tween starts now and plays 0.1.
        deltaTime = record.delayElapsed - record.delay;
        record.delayDone = true;
    }
    if (!record.started) {
        detail::StartRecord(record);
    }
    record.elapsed += deltaTime;
    const detail::Located where = detail::Locate(record, record.elapsed);
    detail::ApplyLocated(record, where, true);
    // The setter may have killed this tween, and then no further callback may run.
    if (record.killed) {
        return;
    }
    detail::Invoke(record.onUpdate);
    if (record.killed || !where.done) {
        return;
    }
    record.completing = true; // a Complete() from inside OnComplete must not run it again
    detail::Invoke(record.onComplete);
    detail::MarkKilled(record);
}

void TweenManager::StepSafely(TweenRecord& record, double deltaTime) {
    try {
        Step(record, deltaTime);
        return;
    } catch (const std::exception& error) {
        std::cerr << "tween '" << record.id << "' failed and was killed: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "tween '" << record.id << "' failed and was killed\n";
    }
    // The record is only marked here; the walk that called this still holds it, and Compact drops
    // it afterwards.
    KillQuietly(record);
}

void TweenManager::KillRecord(TweenRecord& record, bool complete) {
    // A tween inside a sequence is left alone, since it ends with its sequence.
    if (record.killed || record.parent != nullptr) {
        return;
    }
    WalkGuard guard(*this);
    if (complete) {
        CompleteRecord(record);
    } else {
        detail::MarkKilled(record);
    }
}

void TweenManager::CompleteRecord(TweenRecord& record) {
    if (record.killed || record.completing) {
        return;
    }
    // A tween completed before its first update has not been through Admit yet, so the target rule
    // is applied before anything is written.
    if (!record.started && !Admit(record)) {
        return;
    }
    // Set before any callback runs, so a nested Complete returns at the top instead of recursing.
    record.completing = true;
    if (!record.started) {
        detail::StartRecord(record);
    }
    detail::ApplyLocated(record, detail::LocateEnd(record), true);
    if (!record.killed) {
        detail::Invoke(record.onUpdate);
    }
    if (!record.killed) {
        detail::Invoke(record.onComplete);
    }
    detail::MarkKilled(record);
}

void TweenManager::RestartRecord(TweenRecord& record) {
    if (record.killed || record.parent != nullptr || record.completing) {
        return;
    }
    WalkGuard guard(*this);
    // `started` is left as it is, so a tween that has played keeps the start value it read the
    // first time. The delay is waited out again.
    record.elapsed = 0.0;
    record.delayElapsed = 0.0;
    record.delayDone = false;
    record.paused = false;
    detail::Rewind(record);
}

void TweenManager::Compact() {
    std::erase_if(_tweens, [this](const auto& r) {
        // Tested before `killed`, and without forgetting targets: they stay counted until the
        // enclosing sequence is dropped, when ForgetTargets reaches them through its items.
        if (r->parent != nullptr) {
            return true; // lives on inside its sequence
        }
        if (r->killed) {
            ForgetTargets(*r);
            return true;
        }
        return false;
    });
}

void TweenManager::Retarget(TweenRecord& record, const void* target) {
    // Setting the same target again is harmless: a count of 1 is erased here and put back as 1
    // below.
    CountTarget(record.target, -1);
    record.target = target;
    CountTarget(target, 1);
}

void TweenManager::CountTarget(const void* target, int change) {
    if (target == nullptr) {
        return;
    }
    auto it = _targetCounts.try_emplace(target, 0).first;
    it->second += change;
    // Entries at zero are removed, so the mere presence of a key means that a listed tween has
    // that target.
    if (it->second <= 0) {
        _targetCounts.erase(it);
    }
}

void TweenManager::ForgetTargets(const TweenRecord& record) {
    CountTarget(record.target, -1);
    if (record.sequence) {
        for (const auto& item : record.sequence->items) {
            if (item.tween) {
                ForgetTargets(*item.tween);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Killing and queries
// ---------------------------------------------------------------------------------------------

template <class Match> int TweenManager::KillMatching(const Match& match, bool complete) {
    int killed = 0;
    {
        WalkGuard guard(*this);
        // Fixed before the first kill, so tweens that callbacks add during the walk are not
        // matched, even by KillAll.
        const std::size_t count = _tweens.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<TweenRecord> record = _tweens[i];
            // Tested afresh for each record, because the callbacks of an earlier kill may have
            // ended this one already.
            if (record->killed || record->parent != nullptr || !match(*record)) {
                continue;
            }
            KillRecord(*record, complete);
            ++killed;
        }
    }
    Refuse(); // completing starts a tween, and an untargeted one is refused
    return killed;
}

int TweenManager::KillByTarget(const void* target, bool complete) {
    // Called for every object the engine destroys, usually with no tween about.
    if (target == nullptr || _tweens.empty() || !_targetCounts.contains(target)) {
        return 0;
    }
    return KillMatching([target](const TweenRecord& r) { return detail::HasTarget(r, target); }, complete);
}

int TweenManager::KillById(std::string_view id, bool complete) {
    if (id.empty() || _tweens.empty()) {
        return 0;
    }
    return KillMatching([id](const TweenRecord& r) { return r.id == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    if (_tweens.empty()) {
        return 0;
    }
    return KillMatching([](const TweenRecord&) { return true; }, complete);
}

int TweenManager::GetActiveCount() const {
    // Counted by scan, not by list size, since killed and adopted records stay listed during a
    // walk.
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                          [](const auto& r) { return !r->killed && r->parent == nullptr; }));
}

bool TweenManager::IsTweening(const void* target) const {
    if (target == nullptr || !_targetCounts.contains(target)) {
        return false;
    }
    // The count alone is not enough: a tween killed during a walk keeps its target counted until
    // Compact, so a live one must be found.
    return std::any_of(_tweens.begin(), _tweens.end(), [target](const auto& r) {
        return !r->killed && r->parent == nullptr && detail::HasTarget(*r, target);
    });
}

} // namespace engine
