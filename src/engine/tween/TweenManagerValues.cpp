// The value tweens of TweenManager: each reads its start through a getter when it starts and
// writes through a setter, so the same code serves floats, vectors, colours, punches and paths.
// Each is marked as a value tween, which must be given a target before it plays.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

using detail::TweenRecord;

namespace {

// Exact at both ends, and past 1 for incremental loops.
template <class V> V Mix(const V& from, const V& to, float k) {
    if (k == 0.0f) {
        return from;
    }
    // The formula below can miss the end through rounding: from 1e8 to 1 in floats, `to - from`
    // rounds to -1e8 and the sum is 0, not 1.
    if (k == 1.0f) {
        return to;
    }
    // `k` is not clamped: from 2 to 5 at k = 2.5 gives 9.5, two whole steps of 3 and half of the
    // next.
    return from + (to - from) * k;
}

// What the `capture` and `apply` functions of one tween share. They hold it by shared pointer, so
// the start written by one is seen by the other.
template <class V> struct ValueState {
    std::function<V()> getter;
    std::function<void(V)> setter;
    V start{};
    V end{};
};

// Fills in the record's functions for a plain from-start-to-end tween. `operation` is the name of
// the calling method, used in the error text and as the record's `valueKind`.
template <class V>
void BindValue(TweenRecord& record, std::function<V()> getter, std::function<void(V)> setter, V end,
               const char* operation) {
    // Calling an empty std::function throws, so this fails at the call that creates the tween
    // rather than in a later frame, and before the record reaches Add.
    if (!getter || !setter) {
        throw std::invalid_argument(std::string("TweenManager::") + operation +
                                    ": the getter and setter must be set");
    }
    // `end` also fills the start as a placeholder until `capture` runs.
    auto state =
        std::make_shared<ValueState<V>>(ValueState<V>{std::move(getter), std::move(setter), end, end});
    // The start is read when the tween starts, not when it is created, so changes made to the
    // value during a delay are taken into account.
    record.capture = [state] { state->start = state->getter(); };
    record.apply = [state](float k) { state->setter(Mix(state->start, state->end, k)); };
    record.valueKind = operation;
}

// Swings out along +1, back past 0 by `elasticity`, and so on, dying down to exactly 0 at u = 1.
float PunchCurve(float u, int vibrations, float elasticity) {
    constexpr float PI = std::numbers::pi_v<float>;
    // One half wave for each vibration and one more. With 1 vibration and elasticity 0.5, u = 0.25
    // gives 1 * 0.75 = 0.75 and u = 0.75 gives -0.5 * 0.25 = -0.125.
    float swing = std::sin(PI * static_cast<float>(vibrations + 1) * u);
    if (swing < 0.0f) {
        swing *= elasticity;
    }
    // The factor falls to 0 at the end, so the result is exactly 0 there even though the sine of a
    // multiple of a rounded pi is not.
    return (1.0f - u) * swing;
}

} // namespace

Tween TweenManager::ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end,
                            float duration) {
    auto record = NewRecord(duration, _options.defaultEase);
    BindValue(*record, std::move(getter), std::move(setter), end, "ToFloat");
    return Add(std::move(record));
}

Tween TweenManager::ToVec2(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                           glm::vec2 end, float duration) {
    auto record = NewRecord(duration, _options.defaultEase);
    BindValue(*record, std::move(getter), std::move(setter), end, "ToVec2");
    return Add(std::move(record));
}

Tween TweenManager::ToVec3(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                           glm::vec3 end, float duration) {
    auto record = NewRecord(duration, _options.defaultEase);
    BindValue(*record, std::move(getter), std::move(setter), end, "ToVec3");
    return Add(std::move(record));
}

Tween TweenManager::ToColor(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                            glm::vec4 end, float duration) {
    auto record = NewRecord(duration, _options.defaultEase);
    BindValue(*record, std::move(getter), std::move(setter), end, "ToColor");
    return Add(std::move(record));
}

// Needs no `capture`, as both ends are known already. With an empty `onValue` it only lets time
// pass, which makes it a delay.
Tween TweenManager::VirtualFloat(float from, float to, float duration, std::function<void(float)> onValue) {
    auto record = NewRecord(duration, _options.defaultEase);
    record->apply = [from, to, onValue = std::move(onValue)](float k) {
        if (onValue) {
            onValue(Mix(from, to, k));
        }
    };
    record->valueKind = "VirtualFloat"; // a delay's completion touches its owner too
    return Add(std::move(record));
}

Tween TweenManager::Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                          glm::vec3 punch, float duration, int vibrations, float elasticity) {
    auto record = NewRecord(duration, Ease::Linear);
    if (!getter || !setter) {
        throw std::invalid_argument("TweenManager::Punch: the getter and setter must be set");
    }
    // The state's `end` stays at its default and is not read, since a punch comes back to its
    // start.
    auto state =
        std::make_shared<ValueState<glm::vec3>>(ValueState<glm::vec3>{std::move(getter), std::move(setter)});
    // A negative count is taken as 0, which still leaves one swing out and back.
    const int swings = std::max(vibrations, 0);
    const float elastic = std::clamp(elasticity, 0.0f, 1.0f);
    record->capture = [state] { state->start = state->getter(); };
    record->apply = [state, punch, swings, elastic](float k) {
        // Only the fraction of `k` counts, so incremental loops repeat the shake instead of
        // growing: 2.3 shakes like 0.3. At k = 1 it is 0, where the curve is 0 as well, so the
        // value lands on its start.
        const float u = k - std::floor(k);
        state->setter(state->start + punch * PunchCurve(u, swings, elastic));
    };
    record->valueKind = "Punch";
    return Add(std::move(record));
}

Tween TweenManager::PathTo(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                           std::vector<glm::vec3> points, float duration, PathOptions options) {
    if (!getter || !setter) {
        throw std::invalid_argument("TweenManager::PathTo: the getter and setter must be set");
    }
    struct PathState {
        std::function<glm::vec3()> getter;
        std::function<void(glm::vec3)> setter;
        std::vector<glm::vec3> points;
        PathOptions options;
        glm::vec3 start{0.0f};
        // An empty placeholder; `capture` replaces it before the path is sampled.
        Path path{{}, PathType::Linear, 1};
    };
    auto state =
        std::make_shared<PathState>(PathState{std::move(getter), std::move(setter), std::move(points),
                                              options, glm::vec3{0.0f}, Path{{}, PathType::Linear, 1}});
    auto record = NewRecord(duration, _options.defaultEase);
    // The path is built when the tween starts, from wherever the value is then.
    record->capture = [state] {
        state->start = state->getter();
        std::vector<glm::vec3> all;
        all.reserve(state->points.size() + 1);
        all.push_back(state->start);
        all.insert(all.end(), state->points.begin(), state->points.end());
        if (state->options.topDown2D) {
            // Every point gets the start's z: with a start at z = 5, a point given at z = 0 is
            // passed at z = 5.
            for (auto& p : all) {
                p.z = state->start.z;
            }
        }
        state->path = Path(std::move(all), state->options.type, state->options.resolution);
    };
    record->apply = [state](float k) {
        // Incremental loops carry on from the end, shifted by the path's start-to-end offset.
        float loops = std::floor(k);
        // For k = 2.25 this gives 2 finished loops and u = 0.25, so the offset is added twice to
        // the point a quarter of the way along.
        float u = k - loops;
        // A whole `k` means the end of a loop, not the beginning of the next. Without this, k = 1
        // would put the value back at the path's start; with it, k = 1 becomes 0 loops at u = 1.
        if (u == 0.0f && loops > 0.0f) {
            loops -= 1.0f;
            u = 1.0f;
        }
        const auto& pts = state->path.GetPoints();
        glm::vec3 position = state->path.PointAt(u);
        if (loops > 0.0f) {
            position += (pts.back() - pts.front()) * loops;
        }
        state->setter(position);
    };
    record->valueKind = "PathTo";
    return Add(std::move(record));
}

// The record's own duration stays 0 because LoopDuration reads the length from the sequence data.
// The manager's list owns the record and the returned handle holds it weakly, so the weak pointer
// must be taken before the record is moved into the list.
Sequence TweenManager::CreateSequence() {
    auto record = NewRecord(0.0f, Ease::Linear);
    record->sequence = std::make_unique<detail::SequenceData>();
    std::weak_ptr<TweenRecord> weak = record;
    _tweens.push_back(std::move(record));
    return Sequence(std::move(weak));
}

} // namespace engine
