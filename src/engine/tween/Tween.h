#pragma once
// Handle to a tween owned by a TweenManager. A handle never dangles: once the tween has completed
// or been killed every call on it does nothing and IsActive() is false, so game code may keep
// handles to tweens that are long gone. Setters return the handle for chaining:
//     tweens.ToFloat(get, set, 1.0f, 0.3f).SetEase(Ease::Linear).OnComplete(done);
// A tween starts on the first TweenManager::Update after it was created (after its delay) and
// reads its start value then, so it may still be configured or put into a sequence until then.

#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {

namespace detail {
struct TweenRecord;
}

// How a tween with several loops plays each one after the first.
enum class LoopType {
    Restart,     // from the start again
    Yoyo,        // forwards, then backwards, and so on
    Incremental, // each loop continues from the previous end by the same change
};

class Tween {
public:
    Tween() = default; // an empty handle: every call does nothing

    // -- settings (take effect from the next update)
    Tween& SetEase(Ease ease);
    // Seconds to wait before the tween starts; ignored once it has started.
    Tween& SetDelay(float seconds);
    // `loops` plays in all; -1 plays without end. Inside a sequence an endless tween plays once.
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    Tween& SetId(std::string id);
    // What the tween animates, for TweenManager::KillByTarget; pass the same pointer type there.
    // Value tweens must have one before their first update (see TweenManager).
    Tween& SetTarget(const void* target);
    // Plays on the frame's unscaled time, so it keeps going while play is paused or slowed with
    // the time scale (popups). A tween inside a sequence plays on the sequence's time instead.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // Runs after every change of the value.
    Tween& OnUpdate(std::function<void()> callback);
    // Runs once when the tween reaches its end, or when it is killed with completing.
    Tween& OnComplete(std::function<void()> callback);
    // Runs once when the tween goes away, completed or killed.
    Tween& OnKill(std::function<void()> callback);

    // -- control; on a tween inside a sequence these do nothing (control the sequence instead)
    // Ends the tween; completing first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();
    // Back to the start (its delay included) and playing; a started tween shows its start value.
    void Restart();

    // -- queries
    // True until the tween completes or is killed.
    [[nodiscard]] bool IsActive() const;
    // Active and not paused (waiting out its delay counts as playing).
    [[nodiscard]] bool IsPlaying() const;
    // One loop's length in seconds, or all loops' (-1 for endless); 0 for a gone tween.
    [[nodiscard]] float GetDuration(bool includeLoops = false) const;
    // Seconds played since the tween started, its delay not counted.
    [[nodiscard]] float GetElapsed() const;
    [[nodiscard]] std::string GetId() const;

protected:
    friend class TweenManager;
    friend class Sequence;
    explicit Tween(std::weak_ptr<detail::TweenRecord> record) : _record(std::move(record)) {}
    [[nodiscard]] std::shared_ptr<detail::TweenRecord> Lock() const { return _record.lock(); }

private:
    std::weak_ptr<detail::TweenRecord> _record;
};

} // namespace engine
