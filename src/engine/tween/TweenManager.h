#pragma once
// Owns every tween of a run and advances them once per frame. The engine holds one and calls
// Update after the per-frame hooks; it kills the tweens of every object it destroys (by the
// object, its transform and each component), so a tween never touches a destroyed object.
//
// The target rule: a value tween (ToFloat, ToVec2, ToVec3, ToColor, VirtualFloat, Punch, PathTo)
// writes through functions that hold raw pointers, so it must name what it writes with
// SetTarget before its first update: a Component (`this` of the component, or the Component
// base) or SceneObject, whose tweens die with it, or a plain owner object that kills its tweens
// by target when it goes (a mediator in Dispose). A value tween inside a sequence is covered by
// the sequence's target. The first Update (or a completing kill) that meets a value tween with
// no target kills it unplayed, without callbacks, and throws std::logic_error naming it once the
// walk is done (other tweens still play that frame), in safe mode too. Tweens animate; a wait
// that animates nothing is a delayed call of the engine's Timers.
// Transform, UI and material tweens take their target from what they animate.
//
// Callbacks may create and kill tweens freely, KillAll included: nothing is removed from the
// manager's list while it is being walked, tweens killed mid-frame never run again, and tweens
// created during an update start on the next one. Killing without completing never runs
// OnComplete, so killing all tweens cancels every pending completion.
//
// Creating a tween:
//     tweens.ToFloat([this] { return _wait; }, [this](float v) { _wait = v; }, 4.0f, 4.0f)
//         .SetTarget(this);
//     tweens.Color(image, end, 0.25f).SetIgnoreTimeScale(); // keeps playing while play is paused
//     tweens.MoveY(transform, 2.0f, 1.0f).OnComplete([] { ... });

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/Path.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Graphic;
class Image;
class Material;
class Slider;
class Transform;

struct TweenOptions {
    // With safe mode on, an exception thrown by a tween's setter or callback during Update is
    // caught: the tween is killed without callbacks and the error is written to standard error.
    // With it off the exception leaves Update (the manager stays usable), which shows the fault
    // where it happens; the game turns it off.
    bool safeMode = true;
    Ease defaultEase = Ease::OutQuad; // the ease of every new tween that does not set one
};

// How a path tween treats the points.
struct PathOptions {
    PathType type = PathType::CatmullRom;
    // Top-down 2D keeps the path in the plane of the screen: the points' z is ignored and the
    // target keeps the z it had when the tween started.
    bool topDown2D = false;
    int resolution = 10; // samples per segment for the arc length
};

class TweenManager {
public:
    TweenManager() = default;
    explicit TweenManager(TweenOptions options) : _options(options) {}
    ~TweenManager(); // drops every tween without running callbacks
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Sets the options; tweens that exist keep their ease.
    void Init(const TweenOptions& options) { _options = options; }
    [[nodiscard]] const TweenOptions& GetOptions() const { return _options; }
    void SetDefaultEase(Ease ease) { _options.defaultEase = ease; }
    [[nodiscard]] Ease GetDefaultEase() const { return _options.defaultEase; }

    // Advances every playing tween by `deltaTime` seconds, or by `unscaledDeltaTime` for those
    // set to ignore the time scale (negative counts as 0).
    void Update(float deltaTime, float unscaledDeltaTime);
    void Update(float deltaTime) { Update(deltaTime, deltaTime); }

    // -- value tweens: the start value is read with `getter` when the tween starts
    Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end,
                  float duration);
    Tween ToVec2(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 end,
                 float duration);
    Tween ToVec3(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end,
                 float duration);
    // Colour as red, green, blue, alpha.
    Tween ToColor(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 end,
                  float duration);
    // A value owned by the tween, from `from` to `to`; `onValue` (may be empty) gets each value.
    Tween VirtualFloat(float from, float to, float duration, std::function<void(float)> onValue);
    // Shakes a value about its start by `punch`, `vibrations` times, dying down to end exactly at the
    // start value. Elasticity (0..1) is how far each swing goes past the start the other way.
    // Punch tweens use Linear timing unless set otherwise: the shake has its own fade-out.
    Tween Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 punch,
                float duration, int vibrations = 10, float elasticity = 1.0f);
    // Moves a value along a path that starts at the value's start and passes through `points`.
    Tween PathTo(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                 std::vector<glm::vec3> points, float duration, PathOptions options = {});

    // -- transform tweens; each has the transform as its target
    Tween Move(Transform& transform, glm::vec3 end, float duration);
    Tween MoveX(Transform& transform, float end, float duration);
    Tween MoveY(Transform& transform, float end, float duration);
    Tween MoveZ(Transform& transform, float end, float duration);
    Tween LocalMove(Transform& transform, glm::vec3 end, float duration);
    Tween LocalMoveX(Transform& transform, float end, float duration);
    Tween LocalMoveY(Transform& transform, float end, float duration);
    Tween LocalMoveZ(Transform& transform, float end, float duration);
    // Turns to the Euler angles (degrees) the shortest way; with loops Incremental each loop turns
    // by the same amount again.
    Tween Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration);
    Tween LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration);
    // Adds `degrees` about the world `axis` to the rotation the transform has when the tween starts
    // (720 degrees are two full turns).
    Tween RotateBy(Transform& transform, glm::vec3 axis, float degrees, float duration);
    Tween Scale(Transform& transform, glm::vec3 end, float duration);
    Tween PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrations = 10,
                     float elasticity = 1.0f);
    Tween MovePath(Transform& transform, std::vector<glm::vec3> points, float duration,
                   PathOptions options = {});
    Tween LocalMovePath(Transform& transform, std::vector<glm::vec3> points, float duration,
                        PathOptions options = {});

    // -- UI and material tweens; each has what it writes as its target
    // The colour of an image or a text.
    Tween Color(Graphic& graphic, glm::vec4 end, float duration);
    Tween FillAmount(Image& image, float end, float duration);
    // Writes with SetValue, so onValueChanged fires at every step that changes the value.
    Tween SliderValue(Slider& slider, float end, float duration);
    // A named colour of a material ("_Color", "_FogColor"); a property the material lacks throws
    // std::invalid_argument. The material is held weakly: once it is gone the tween writes nothing.
    Tween MaterialColor(const std::shared_ptr<Material>& material, std::string_view property, glm::vec4 end,
                        float duration);

    // -- sequences
    [[nodiscard]] Sequence CreateSequence();

    // -- killing; each returns how many tweens it killed. Completing first jumps each to its end
    // value and runs OnComplete. Callbacks of the killed tweens may create new ones, which live on.
    int KillByTarget(const void* target, bool complete = false); // a null target matches nothing
    // Matches a sequence's own id, not the ids of the tweens inside it; an empty id matches nothing.
    int KillById(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);

    // -- queries
    // Tweens alive (not completed or killed), sequences counted once.
    [[nodiscard]] int GetActiveCount() const;
    [[nodiscard]] bool IsTweening(const void* target) const;
    // Targets that have tweens still in the list (for tests and diagnostics).
    [[nodiscard]] std::size_t GetTrackedTargetCount() const { return _targetCounts.size(); }

private:
    friend class Tween;
    friend class Sequence;

    // Keeps removals from the list until the outermost walk or callback has returned.
    class WalkGuard {
    public:
        explicit WalkGuard(TweenManager& manager) : _manager(manager) { ++_manager._walkDepth; }
        ~WalkGuard();
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;

    private:
        TweenManager& _manager;
    };

    std::shared_ptr<detail::TweenRecord> NewRecord(float duration, Ease ease);
    Tween Add(std::shared_ptr<detail::TweenRecord> record);
    void Step(detail::TweenRecord& record, double deltaTime);
    void StepSafely(detail::TweenRecord& record, double deltaTime);
    void KillRecord(detail::TweenRecord& record, bool complete);
    void CompleteRecord(detail::TweenRecord& record);
    // Checks the target rule once per tween; a refused one is killed and remembered for Refuse.
    bool Admit(detail::TweenRecord& record);
    // Throws the remembered refusal once the outermost walk is over.
    void Refuse();
    void RestartRecord(detail::TweenRecord& record);
    template <class Match> int KillMatching(const Match& match, bool complete);
    void Compact();
    void Retarget(detail::TweenRecord& record, const void* target);
    void CountTarget(const void* target, int change);
    void ForgetTargets(const detail::TweenRecord& record);

    TweenOptions _options;
    std::vector<std::shared_ptr<detail::TweenRecord>> _tweens; // top-level tweens, creation order
    // How many tweens (those inside sequences too) have each target, until their top-level tween
    // leaves the list: the engine asks for every object it destroys, and most have none.
    std::unordered_map<const void*, int> _targetCounts;
    int _walkDepth = 0;
    bool _updating = false;
    std::string _refusal; // the first refused tween's error, until Refuse throws it
};

} // namespace engine
