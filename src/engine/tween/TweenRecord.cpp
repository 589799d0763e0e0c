/*
 * Turns play time into a loop and a position, and those into the eased factor that a record's
 * `apply` function receives. StartRecord captures the start value first; Locate or LocateEnd then
 * finds the place and ApplyLocated writes it, handing sequences to their own functions. Killing
 * and target lookup go down through the tweens nested in a sequence.
 */
#include "engine/tween/TweenRecord.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

void Invoke(const std::function<void()>& callback) {
    if (callback) {
        // The copy keeps the running function and its captures alive if the callback replaces or
        // clears the original.
        auto copy = callback;
        copy();
    }
}

double LoopDuration(const TweenRecord& record) {
    return record.sequence ? record.sequence->duration : static_cast<double>(record.duration);
}

double Span(const TweenRecord& record) {
    // An endless record counts as one loop. A delay of 1 with 3 loops of 2 seconds spans 7.
    const int loops = record.loops < 0 ? 1 : record.loops;
    return static_cast<double>(record.delay) + LoopDuration(record) * loops;
}

Located Locate(const TweenRecord& record, double playTime) {
    const double duration = LoopDuration(record);
    if (duration <= 0.0) {
        // Nothing to play: every loop ends at once (an endless one counts once).
        return {std::max(record.loops, 1) - 1, 0.0, true};
    }
    // The end belongs to the last loop: with 3 loops of 2 seconds, time 5 is loop 2 at position 1,
    // and time 6 is loop 2 at position 2, not loop 3 at 0.
    if (record.loops > 0 && playTime >= duration * record.loops) {
        return {record.loops - 1, duration, true};
    }
    const double loop = std::floor(std::max(playTime, 0.0) / duration);
    const double position = std::clamp(playTime - loop * duration, 0.0, duration);
    return {static_cast<int>(loop), position, false};
}

Located LocateEnd(const TweenRecord& record) {
    const double duration = LoopDuration(record);
    if (record.loops < 0) {
        // An endless tween completes at the end of the loop now playing.
        return {Locate(record, record.elapsed).loop, duration, true};
    }
    return {std::max(record.loops, 1) - 1, duration, true};
}

void StartRecord(TweenRecord& record) {
    record.started = true;
    if (record.capture) {
        record.capture();
    }
}

void ApplyLocated(TweenRecord& record, const Located& where, bool fire) {
    if (record.sequence) {
        ApplySequence(record, where, fire);
        return;
    }
    const double duration = LoopDuration(record);
    // Without a duration the tween goes straight to its end.
    const float t = duration > 0.0 ? static_cast<float>(where.position / duration) : 1.0f;
    float k = 0.0f;
    // With linear ease, loop 1 at t = 0.25 gives 0.25 for Restart, 0.75 for Yoyo and 1.25 for
    // Incremental.
    switch (record.loopType) {
    case LoopType::Restart:
        k = EvaluateEase(record.ease, t);
        break;
    case LoopType::Yoyo:
        // Backward loops replay the forward curve in reverse.
        k = where.loop % 2 == 1 ? EvaluateEase(record.ease, 1.0f - t) : EvaluateEase(record.ease, t);
        break;
    case LoopType::Incremental:
        k = static_cast<float>(where.loop) + EvaluateEase(record.ease, t);
        break;
    }
    if (record.apply) {
        record.apply(k);
    }
}

void Rewind(TweenRecord& record) {
    // Before the start no value has been captured, so there is nothing to go back to.
    if (!record.started) {
        return;
    }
    if (record.sequence) {
        RewindSequence(record);
        return;
    }
    ApplyLocated(record, Located{0, 0.0, false}, false);
}

void MarkKilled(TweenRecord& record) {
    if (record.killed) {
        return;
    }
    // Set before the callback, so an `onKill` that kills this record again returns at the check
    // above.
    record.killed = true;
    Invoke(record.onKill);
    if (record.sequence) {
        for (auto& item : record.sequence->items) {
            if (item.tween) {
                MarkKilled(*item.tween);
            }
        }
    }
}

// A null `target` would match a record that has none, so callers must rule null out first.
bool HasTarget(const TweenRecord& record, const void* target) {
    if (record.target == target) {
        return true;
    }
    if (record.sequence) {
        for (const auto& item : record.sequence->items) {
            if (item.tween && HasTarget(*item.tween, target)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace engine::detail
