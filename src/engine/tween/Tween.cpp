/*
 * Forwards calls on a handle to the record it points at, locking the weak pointer for the length
 * of each call and doing nothing, or returning a neutral value, when the record is gone. Plain
 * settings are written straight into the record, where the manager's next step finds them. Changes
 * that touch the manager's own bookkeeping, such as targets, kills and restarts, go through the
 * record's manager.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace engine {
namespace {

// The sequence's layout was worked out from the tween's timing when it was added.
void CheckTimingFree(const detail::TweenRecord& record, const char* operation) {
    if (record.parent != nullptr) {
        throw std::logic_error(std::string("Tween::") + operation +
                               ": the tween is in a sequence; set its timing before adding it");
    }
}

// Pause and Play skip a record that has a parent, so only the outermost record's flag tells
// whether a nested tween is playing.
const detail::TweenRecord& TopLevel(const detail::TweenRecord& record) {
    const detail::TweenRecord* top = &record;
    while (top->parent != nullptr) {
        top = top->parent;
    }
    return *top;
}

} // namespace

Tween& Tween::SetEase(Ease ease) {
    if (auto record = Lock()) {
        record->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto record = Lock()) {
        CheckTimingFree(*record, "SetDelay");
        record->delay = std::max(seconds, 0.0f);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    if (auto record = Lock()) {
        CheckTimingFree(*record, "SetLoops");
        // Any negative count is stored as -1 and zero becomes one play: -5 gives -1, 0 gives 1, 3
        // stays 3.
        record->loops = loops < 0 ? -1 : std::max(loops, 1);
        record->loopType = loopType;
    }
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (auto record = Lock()) {
        record->id = std::move(id);
    }
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (auto record = Lock()) {
        // The manager counts tweens per target, and KillByTarget gives up early on a missing
        // count, so the pointer must not be written here directly.
        record->manager->Retarget(*record, target);
    }
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (auto record = Lock()) {
        record->ignoreTimeScale = ignore;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto record = Lock()) {
        record->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto record = Lock()) {
        record->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (auto record = Lock()) {
        record->onKill = std::move(callback);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto record = Lock()) {
        record->manager->KillRecord(*record, complete);
        // Completing a tween that has not started may get it refused for want of a target. That
        // error is thrown here, or at the end of the outer walk when called from a callback.
        record->manager->Refuse();
    }
}

void Tween::Pause() {
    if (auto record = Lock(); record && record->parent == nullptr) {
        record->paused = true;
    }
}

void Tween::Play() {
    if (auto record = Lock(); record && record->parent == nullptr) {
        record->paused = false;
    }
}

void Tween::Restart() {
    if (auto record = Lock()) {
        record->manager->RestartRecord(*record);
    }
}

bool Tween::IsActive() const {
    auto record = Lock();
    return record && !record->killed;
}

bool Tween::IsPlaying() const {
    auto record = Lock();
    return record && !record->killed && !TopLevel(*record).paused;
}

float Tween::GetDuration(bool includeLoops) const {
    auto record = Lock();
    if (!record) {
        return 0.0f;
    }
    const double loop = detail::LoopDuration(*record);
    if (!includeLoops) {
        return static_cast<float>(loop);
    }
    // Three loops of 0.5 seconds give 1.5.
    return record->loops < 0 ? -1.0f : static_cast<float>(loop * record->loops);
}

float Tween::GetElapsed() const {
    auto record = Lock();
    return record ? static_cast<float>(record->elapsed) : 0.0f;
}

std::string Tween::GetId() const {
    auto record = Lock();
    return record ? record->id : std::string{};
}

} // namespace engine
