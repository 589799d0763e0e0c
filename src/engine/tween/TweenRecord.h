#pragma once
// The state of one tween or sequence, shared by the manager, the handles and the sequences. Only
// the tween library's own .cpp files include this; game code uses Tween and Sequence.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class TweenManager;
}

namespace engine::detail {

struct TweenRecord;

// One element of a sequence's timeline: a tween, or a callback at a point in time.
struct SequenceItem {
    double start = 0.0;
    std::shared_ptr<TweenRecord> tween; // empty for a callback
    std::function<void()> callback;
    double lastTime = -1.0; // sequence time minus start last applied (clamped); -1 before it began
};

struct SequenceData {
    std::vector<SequenceItem> items;
    double duration = 0.0;
    double lastStart = 0.0;  // where Join puts the next tween
    double localTime = -1.0; // timeline position last applied; -1 before the start
    int loop = 0;            // loop the timeline is in
};

struct TweenRecord {
    TweenManager* manager = nullptr;
    TweenRecord* parent = nullptr; // the sequence this tween belongs to, if any

    std::string id;
    const void* target = nullptr;
    // Set for tweens that write through the caller's functions (the operation's name): they must
    // have a target, theirs or a sequence's around them, before their first update.
    const char* valueKind = nullptr;
    bool admitted = false;        // the target rule was checked at the first update
    bool ignoreTimeScale = false; // plays on the frame's unscaled time (top-level tweens only)
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1; // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;

    // Times are kept in double so that thousands of 1/60 s steps still add up to whole seconds.
    double delayElapsed = 0.0;
    double elapsed = 0.0; // play time since the start, delay excluded
    bool delayDone = false;
    bool started = false;
    bool paused = false;
    bool killed = false;
    bool completing = false;

    std::function<void()> capture;    // reads the start value; runs when the tween starts
    std::function<void(float)> apply; // writes the value at progress k (0 start, 1 end, n+x loop n)
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    std::unique_ptr<SequenceData> sequence; // set for sequences, which have no apply of their own
};

// Where a play time falls: the loop, the time inside it, and whether the tween has ended.
struct Located {
    int loop = 0;
    double position = 0.0;
    bool done = false;
};

// Copies the callback before calling it, so the callback may replace or drop the original.
void Invoke(const std::function<void()>& callback);

[[nodiscard]] double LoopDuration(const TweenRecord& record);
// Delay plus every loop: the time the tween takes inside a sequence (endless counts once).
[[nodiscard]] double Span(const TweenRecord& record);
[[nodiscard]] Located Locate(const TweenRecord& record, double playTime);
// The end of the last loop (for endless tweens, of the loop now playing).
[[nodiscard]] Located LocateEnd(const TweenRecord& record);

void StartRecord(TweenRecord& record);
// Shows the value at `where`; `fire` runs the callbacks of tweens inside a sequence on the way.
void ApplyLocated(TweenRecord& record, const Located& where, bool fire);
// Back to the start value (tweens that never started are left alone).
void Rewind(TweenRecord& record);
// Marks the record and everything inside it killed, running their OnKill callbacks.
void MarkKilled(TweenRecord& record);
// True when the record or any tween inside it has `target`.
[[nodiscard]] bool HasTarget(const TweenRecord& record, const void* target);

// Sequence timeline playback (Sequence.cpp).
void ApplySequence(TweenRecord& record, const Located& where, bool fire);
void RewindSequence(TweenRecord& record);

} // namespace engine::detail
