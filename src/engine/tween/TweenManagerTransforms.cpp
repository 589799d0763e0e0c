// The transform tweens of TweenManager: thin layers over the value tweens that read and write a
// Transform and take it as their target, so destroying the object's transform kills them.

#include <cmath>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace engine {
namespace {

enum class Axis { X, Y, Z };

// The result refers into `v`, so the getter can read through it and the setter can assign through
// it; it is valid only while that vector lives.
float& Component(glm::vec3& v, Axis axis) {
    return axis == Axis::X ? v.x : axis == Axis::Y ? v.y : v.z;
}

// `k` of the way from `from` to `to` the shortest way; past 1 it keeps turning by the same amount.
glm::quat TurnBetween(const glm::quat& from, const glm::quat& to, float k) {
    // Both ends return the given rotation itself, so no rounding from the quaternion steps below
    // can leave the transform slightly off its start or end.
    if (k == 0.0f) {
        return from;
    }
    if (k == 1.0f) {
        return to;
    }
    // The turn that leads from `from` to `to` when multiplied on the left. From 350 to 10 degrees
    // about one axis it comes out as 20 degrees, not 340, once the sign is settled below.
    glm::quat delta = glm::normalize(to * glm::inverse(from));
    // The small tolerance keeps an exact half turn in the direction it was asked for.
    if (delta.w < -1e-6f) {
        // A quaternion and its negative are the same rotation, but a negative w reads as an angle
        // above 180 degrees. Negating turns 270 degrees one way into 90 degrees the other way.
        delta = -delta;
    }
    const float angle = glm::angle(delta);
    // A turn this small has no dependable axis to scale, so the start is held until `k` reaches
    // exactly 1.
    if (angle < 1e-6f) {
        return from;
    }
    // Scaling the angle keeps the turning speed even and lets `k` pass 1: a 90 degree turn at k =
    // 2.5 stands 225 degrees from the start.
    return glm::normalize(glm::angleAxis(angle * k, glm::axis(delta)) * from);
}

// One axis only: the other two are read at every step, so other movers keep control of them.
Tween MoveAxis(TweenManager& tweens, Transform& transform, Axis axis, bool local, float end, float duration) {
    Transform* t = &transform;
    auto get = [t, axis, local] {
        glm::vec3 p = local ? t->GetLocalPosition() : t->GetPosition();
        return Component(p, axis);
    };
    // The position is read afresh before one axis is replaced. Keeping the vector from the start
    // instead would undo what a second tween, say MoveY beside MoveX, wrote to its own axis.
    auto set = [t, axis, local](float value) {
        glm::vec3 p = local ? t->GetLocalPosition() : t->GetPosition();
        Component(p, axis) = value;
        if (local) {
            t->SetLocalPosition(p);
        } else {
            t->SetPosition(p);
        }
    };
    return tweens.ToFloat(get, set, end, duration).SetTarget(t);
}

// Turns from the rotation read at the start to `end`.
void BindTurn(detail::TweenRecord& record, Transform& transform, glm::quat end, bool local) {
    Transform* t = &transform;
    // Both functions below hold this one value: `capture` fills it when the tween starts and
    // `apply` reads it at every step. Until then it equals `end`, which makes a turn of zero
    // length.
    auto start = std::make_shared<glm::quat>(end);
    record.capture = [t, start, local] { *start = local ? t->GetLocalRotation() : t->GetRotation(); };
    record.apply = [t, start, end, local](float k) {
        const glm::quat q = TurnBetween(*start, end, k);
        if (local) {
            t->SetLocalRotation(q);
        } else {
            t->SetRotation(q);
        }
    };
    // The target is set on the record itself, before Add; the other helpers set it through the
    // Tween they get back.
    record.target = t;
}

} // namespace

// All three axes are written at every step, so another tween moving one of them at the same time
// would be overwritten; MoveX, MoveY and MoveZ leave the other two alone.
Tween TweenManager::Move(Transform& transform, glm::vec3 end, float duration) {
    Transform* t = &transform;
    return ToVec3([t] { return t->GetPosition(); }, [t](glm::vec3 v) { t->SetPosition(v); }, end, duration)
        .SetTarget(t);
}

Tween TweenManager::LocalMove(Transform& transform, glm::vec3 end, float duration) {
    Transform* t = &transform;
    return ToVec3([t] { return t->GetLocalPosition(); }, [t](glm::vec3 v) { t->SetLocalPosition(v); }, end,
                  duration)
        .SetTarget(t);
}

Tween TweenManager::MoveX(Transform& transform, float end, float duration) {
    return MoveAxis(*this, transform, Axis::X, false, end, duration);
}
Tween TweenManager::MoveY(Transform& transform, float end, float duration) {
    return MoveAxis(*this, transform, Axis::Y, false, end, duration);
}
Tween TweenManager::MoveZ(Transform& transform, float end, float duration) {
    return MoveAxis(*this, transform, Axis::Z, false, end, duration);
}
Tween TweenManager::LocalMoveX(Transform& transform, float end, float duration) {
    return MoveAxis(*this, transform, Axis::X, true, end, duration);
}
Tween TweenManager::LocalMoveY(Transform& transform, float end, float duration) {
    return MoveAxis(*this, transform, Axis::Y, true, end, duration);
}
Tween TweenManager::LocalMoveZ(Transform& transform, float end, float duration) {
    return MoveAxis(*this, transform, Axis::Z, true, end, duration);
}

// Works on quaternions through BindTurn, because mixing Euler angles one by one would not take the
// shortest way. The angles are converted once, here.
Tween TweenManager::Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration) {
    auto record = NewRecord(duration, _options.defaultEase);
    BindTurn(*record, transform, QuatFromEuler(eulerDegrees), false);
    return Add(std::move(record));
}

Tween TweenManager::LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration) {
    auto record = NewRecord(duration, _options.defaultEase);
    BindTurn(*record, transform, QuatFromEuler(eulerDegrees), true);
    return Add(std::move(record));
}

Tween TweenManager::RotateBy(Transform& transform, glm::vec3 axis, float degrees, float duration) {
    // Normalizing a zero axis would divide by zero and put NaN into the rotation. The check comes
    // before a record is made.
    if (glm::length(axis) <= 0.0f) {
        throw std::invalid_argument("TweenManager::RotateBy: the axis must not be zero");
    }
    auto record = NewRecord(duration, _options.defaultEase);
    Transform* t = &transform;
    const glm::vec3 unit = glm::normalize(axis);
    auto start = std::make_shared<glm::quat>(1.0f, 0.0f, 0.0f, 0.0f);
    record->capture = [t, start] { *start = t->GetRotation(); };
    // The angle is scaled, not a finished quaternion, so whole turns survive: 720 degrees at k =
    // 0.25 is half a turn. Each step starts again from the captured rotation, so rounding errors
    // don't add up, and multiplying on the left turns about the world axis.
    record->apply = [t, start, unit, degrees](float k) {
        t->SetRotation(glm::normalize(glm::angleAxis(glm::radians(degrees * k), unit) * *start));
    };
    record->target = t;
    return Add(std::move(record));
}

Tween TweenManager::Scale(Transform& transform, glm::vec3 end, float duration) {
    Transform* t = &transform;
    return ToVec3([t] { return t->GetLocalScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); }, end,
                  duration)
        .SetTarget(t);
}

// The punch is added to the local scale: a scale of 1 punched by 0.2 stays below 1.2 and ends at 1
// again.
Tween TweenManager::PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrations,
                               float elasticity) {
    Transform* t = &transform;
    return Punch([t] { return t->GetLocalScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); }, punch,
                 duration, vibrations, elasticity)
        .SetTarget(t);
}

// The points are world positions, and the transform's own position at the start is put in front of
// them by PathTo.
Tween TweenManager::MovePath(Transform& transform, std::vector<glm::vec3> points, float duration,
                             PathOptions options) {
    Transform* t = &transform;
    return PathTo([t] { return t->GetPosition(); }, [t](glm::vec3 v) { t->SetPosition(v); },
                  std::move(points), duration, options)
        .SetTarget(t);
}

// Like MovePath, but the points are read in the space of the transform's parent.
Tween TweenManager::LocalMovePath(Transform& transform, std::vector<glm::vec3> points, float duration,
                                  PathOptions options) {
    Transform* t = &transform;
    return PathTo([t] { return t->GetLocalPosition(); }, [t](glm::vec3 v) { t->SetLocalPosition(v); },
                  std::move(points), duration, options)
        .SetTarget(t);
}

} // namespace engine
