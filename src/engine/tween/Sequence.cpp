#include "engine/tween/Sequence.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// [SECTION] Building
// ---------------------------------------------------------------------------------------------

namespace {

detail::SequenceData& DataOf(detail::TweenRecord& record) {
    return *record.sequence;
}

// A sequence that already plays cannot change its layout: the tweens in it have read their
// start values at the old times.
void CheckBuildable(const detail::TweenRecord& sequence, const char* operation) {
    if (sequence.started) {
        throw std::logic_error(std::string("Sequence::") + operation +
                               ": the sequence already started; build it before its first update");
    }
    if (sequence.parent != nullptr) {
        throw std::logic_error(std::string("Sequence::") + operation +
                               ": the sequence is inside another sequence; build it before nesting it");
    }
}

bool IsSelfOrAncestor(const detail::TweenRecord& candidate, const detail::TweenRecord& sequence) {
    for (const detail::TweenRecord* r = &sequence; r != nullptr; r = r->parent) {
        if (r == &candidate) {
            return true;
        }
    }
    return false;
}

} // namespace

void Sequence::Place(double atTime, const Tween& tween, const char* operation) {
    auto child = tween.Lock();
    if (!child || child->killed) {
        throw std::logic_error(std::string("Sequence::") + operation +
                               ": the tween is empty or already gone");
    }
    auto sequence = Lock();
    if (!sequence || sequence->killed) {
        // The sequence was killed (KillAll, say) while being built; the tween must not play alone.
        child->manager->KillRecord(*child, false);
        return;
    }
    CheckBuildable(*sequence, operation);
    if (child->parent != nullptr) {
        throw std::logic_error(std::string("Sequence::") + operation +
                               ": the tween is already in a sequence");
    }
    if (child->started) {
        throw std::logic_error(std::string("Sequence::") + operation + ": the tween already started playing");
    }
    if (IsSelfOrAncestor(*child, *sequence)) {
        throw std::logic_error(std::string("Sequence::") + operation + ": a sequence cannot contain itself");
    }
    if (child->loops < 0) {
        child->loops = 1; // an endless tween would never let the sequence end
    }
    child->parent = sequence.get();
    detail::SequenceData& data = DataOf(*sequence);
    const double start = std::max(atTime, 0.0);
    data.items.push_back(detail::SequenceItem{start, child, {}, -1.0});
    data.lastStart = start;
    data.duration = std::max(data.duration, start + detail::Span(*child));
}

Sequence& Sequence::Append(const Tween& tween) {
    auto sequence = Lock();
    Place(sequence ? sequence->sequence->duration : 0.0, tween, "Append");
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    auto sequence = Lock();
    Place(sequence ? sequence->sequence->lastStart : 0.0, tween, "Join");
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    Place(atTime, tween, "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto sequence = Lock(); sequence && !sequence->killed) {
        CheckBuildable(*sequence, "AppendInterval");
        detail::SequenceData& data = DataOf(*sequence);
        data.lastStart = data.duration;
        data.duration += std::max(seconds, 0.0f);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto sequence = Lock();
    return InsertCallback(sequence ? static_cast<float>(sequence->sequence->duration) : 0.0f,
                          std::move(callback));
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (auto sequence = Lock(); sequence && !sequence->killed) {
        CheckBuildable(*sequence, "InsertCallback");
        detail::SequenceData& data = DataOf(*sequence);
        const double start = std::max(static_cast<double>(atTime), 0.0);
        // Exact seconds, so a callback appended at the end fires when the timeline reaches it.
        data.items.push_back(detail::SequenceItem{start, nullptr, std::move(callback), -1.0});
        data.lastStart = start;
        data.duration = std::max(data.duration, start);
    }
    return *this;
}

Sequence& Sequence::SetEase(Ease ease) {
    Tween::SetEase(ease);
    return *this;
}
Sequence& Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
}
Sequence& Sequence::SetLoops(int loops, LoopType loopType) {
    Tween::SetLoops(loops, loopType);
    return *this;
}
Sequence& Sequence::SetId(std::string id) {
    Tween::SetId(std::move(id));
    return *this;
}
Sequence& Sequence::SetTarget(const void* target) {
    Tween::SetTarget(target);
    return *this;
}
Sequence& Sequence::SetIgnoreTimeScale(bool ignore) {
    Tween::SetIgnoreTimeScale(ignore);
    return *this;
}

Sequence& Sequence::OnUpdate(std::function<void()> callback) {
    Tween::OnUpdate(std::move(callback));
    return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
}
Sequence& Sequence::OnKill(std::function<void()> callback) {
    Tween::OnKill(std::move(callback));
    return *this;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Playback
// ---------------------------------------------------------------------------------------------

namespace detail {
namespace {

// Brings one timeline element to sequence time `time` (coming from `from`).
void UpdateItem(SequenceItem& item, double from, double time, bool forward, bool fire) {
    if (!item.tween) {
        const bool crossed =
            forward ? (from < item.start && item.start <= time) : (time <= item.start && item.start < from);
        if (fire && crossed) {
            Invoke(item.callback);
        }
        return;
    }
    TweenRecord& child = *item.tween;
    const double relative = time - item.start;
    if (relative < 0.0) {
        if (item.lastTime >= 0.0) {
            Rewind(child);
            item.lastTime = -1.0;
        }
        return;
    }
    const double span = Span(child);
    const double clamped = std::min(relative, span);
    if (clamped == item.lastTime) {
        return;
    }
    const double play = clamped - child.delay;
    if (play < 0.0) {
        Rewind(child); // inside its own delay
        item.lastTime = clamped;
        return;
    }
    if (!child.started) {
        StartRecord(child);
    }
    child.elapsed = play;
    // At the end of its span the tween shows its end exactly, whatever the rounding of delay + loops.
    const Located where = clamped >= span ? LocateEnd(child) : Locate(child, play);
    const bool completes = clamped >= span && item.lastTime < span;
    item.lastTime = clamped;
    ApplyLocated(child, where, fire);
    if (fire && !child.killed) {
        Invoke(child.onUpdate);
        if (completes && !child.killed) {
            Invoke(child.onComplete);
        }
    }
}

// Moves the timeline to `time` (-1 rewinds to before the start), element by element: forwards in
// order, backwards in reverse order, so that the element placed first has the last word.
void GotoTime(TweenRecord& record, double time, bool fire) {
    SequenceData& data = *record.sequence;
    const double from = data.localTime;
    const bool forward = time >= from;
    const std::size_t count = data.items.size();
    for (std::size_t n = 0; n < count && !record.killed; ++n) {
        const std::size_t i = forward ? n : count - 1 - n;
        UpdateItem(data.items[i], from, time, forward, fire);
    }
    data.localTime = time;
}

// The timeline position for `position` inside `loop`, after the loop type and the sequence's ease.
double MapTime(const TweenRecord& record, int loop, double position) {
    const double duration = record.sequence->duration;
    const bool backward = record.loopType == LoopType::Yoyo && loop % 2 == 1;
    if (record.ease == Ease::Linear) {
        return backward ? duration - position : position;
    }
    const double t = duration > 0.0 ? position / duration : 1.0;
    const float eased = EvaluateEase(record.ease, static_cast<float>(backward ? 1.0 - t : t));
    return duration * eased;
}

} // namespace

void ApplySequence(TweenRecord& record, const Located& where, bool fire) {
    SequenceData& data = *record.sequence;
    if (where.loop < data.loop) {
        // Played backwards across a loop (a yoyo around a nested sequence): start over quietly.
        RewindSequence(record);
        fire = false;
    }
    while (data.loop < where.loop && !record.killed) {
        GotoTime(record, MapTime(record, data.loop, data.duration), fire); // the end of this loop
        if (record.killed) {
            return;
        }
        ++data.loop;
        if (record.loopType != LoopType::Yoyo) {
            GotoTime(record, -1.0, false); // the next loop starts from the beginning
        }
    }
    if (!record.killed) {
        GotoTime(record, MapTime(record, data.loop, where.position), fire);
    }
}

void RewindSequence(TweenRecord& record) {
    GotoTime(record, -1.0, false);
    record.sequence->loop = 0;
}

} // namespace detail
} // namespace engine
