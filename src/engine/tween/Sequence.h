#pragma once
// A tween made of other tweens laid out on a timeline. Build it before its first update: once it
// has started, adding to it is an error. A tween put into a sequence belongs to it from then on
// (its own handle still answers queries, but control goes through the sequence), and a sequence
// is killed when any tween inside it is killed by target, so no tween inside outlives its object.
//     auto seq = tweens.CreateSequence();
//     seq.Append(tweens.LocalMoveY(t, 0.25f, 2.0f)).Join(tweens.LocalRotate(t, {0, 180, 0}, 2.0f));
//     seq.SetLoops(-1);
// The timeline plays linearly unless SetEase is called on the sequence; tweens inside keep their
// own eases, delays and loops. Sequence loops restart or yoyo (Incremental plays as Restart).
// Callbacks on the timeline run when play passes their time, backwards too in a yoyo.

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    // Places `tween` at the current end of the sequence.
    Sequence& Append(const Tween& tween);
    // Places `tween` at the start time of the element added last, so both run together.
    Sequence& Join(const Tween& tween);
    // Places `tween` at `atTime` seconds from the start of the sequence.
    Sequence& Insert(float atTime, const Tween& tween);
    // Lengthens the sequence by `seconds` of nothing.
    Sequence& AppendInterval(float seconds);
    // Runs `callback` when play reaches the current end of the sequence.
    Sequence& AppendCallback(std::function<void()> callback);
    // Runs `callback` when play reaches `atTime` seconds.
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

    // The common settings, returning the sequence for chaining.
    Sequence& SetEase(Ease ease);
    Sequence& SetDelay(float seconds);
    Sequence& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    Sequence& SetId(std::string id);
    Sequence& SetTarget(const void* target);
    Sequence& SetIgnoreTimeScale(bool ignore = true);
    Sequence& OnUpdate(std::function<void()> callback);
    Sequence& OnComplete(std::function<void()> callback);
    Sequence& OnKill(std::function<void()> callback);

private:
    friend class TweenManager;
    explicit Sequence(std::weak_ptr<detail::TweenRecord> record) : Tween(std::move(record)) {}
    void Place(double atTime, const Tween& tween, const char* operation);
};

} // namespace engine
