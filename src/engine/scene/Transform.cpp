/*
 * Stores each object's pose relative to its parent and derives the world pose on demand. Setters
 * change local values, mark the cached world data of the subtree stale and report the move to the
 * engine; getters rebuild the caches through the parent chain when they are next read. World
 * setters first convert to local values through the parent's inverse. Reordering and reparenting
 * move the owning pointers between the sibling lists of SceneObject and Scene.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost turn applies first: Z, then X, then Y. With (90, 90, 0), forward +Z goes to -Y
    // by the X turn, and the Y turn leaves it there.
    return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& rotation) {
    // Inverse of qy * qx * qz: read the angles off the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // This element is -sin(x). The clamp keeps a rounding error just beyond 1 from making asin
    // return NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    // Near x = 90 or -90 (beyond about 89.2) cos(x) nears zero and takes the terms for y and z
    // with it. Both then turn about the same axis, so z stays 0 and y carries the whole turn: (90,
    // 30, 10) reads back as about (90, 20, 0), the same rotation.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Brings angles into 0 to 360: -30 becomes 330, and 390 becomes 30. A tiny negative such
        // as -0.0001 would show as 359.9999, so values that close to a full turn snap to 0.
        degrees[i] = std::fmod(degrees[i] + 360.0f, 360.0f);
        if (degrees[i] >= 359.9995f) {
            degrees[i] = 0.0f;
        }
    }
    return degrees;
}

void Transform::MarkMoved() {
    // A transform that already has a slot is not reported again, however often it moves.
    if (_movedSlot == NOT_MOVED) {
        _owner->GetEngine().NoteMoved(*this);
    }
}

glm::vec3 Transform::GetLocalEulerAngles() const {
    return EulerFromQuat(_localRotation);
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    _localPosition = position;
    Invalidate();
    MarkMoved();
}
void Transform::SetLocalRotation(const glm::quat& rotation) {
    // Normalized so that rounding in long chains of turns does not build up and distort the
    // matrix.
    _localRotation = glm::normalize(rotation);
    Invalidate();
    MarkMoved();
}
void Transform::SetLocalScale(const glm::vec3& scale) {
    _localScale = scale;
    Invalidate();
    MarkMoved();
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(QuatFromEuler(degrees));
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    _localPosition = position;
    _localRotation = glm::normalize(rotation);
    Invalidate();
    MarkMoved();
}

void Transform::Invalidate() {
    // Stopping here relies on a rule: below a stale transform everything is stale too. It holds
    // because refreshing a child refreshes its ancestors first, so a long run of moves without
    // reads walks the subtree only once.
    if (_worldStale) {
        return;
    }
    _worldStale = true;
    _inverseStale = true;
    for (const auto& child : _owner->_children) {
        child->_transform.Invalidate();
    }
}

void Transform::RefreshWorld() const {
    if (_parent == nullptr) {
        _localToWorld = GetLocalMatrix();
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    } else {
        // The parent's getters refresh the parent first if needed. Rotation and scale are kept
        // apart from the matrix, since uneven parent scale can shear it and they could not be read
        // back cleanly. Scales multiply per axis: 2 over 3 gives 6.
        _localToWorld = _parent->GetLocalToWorldMatrix() * GetLocalMatrix();
        _worldRotation = _parent->GetRotation() * _localRotation;
        _lossyScale = _parent->GetLossyScale() * _localScale;
    }
    _worldStale = false;
}

// Scale applies first, then rotation, then translation. With scale 2, a 90 degree Y turn and
// position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), then (0, 0, -2), then (5, 0, -2).
glm::mat4 Transform::GetLocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

const glm::mat4& Transform::GetLocalToWorldMatrix() const {
    if (_worldStale) {
        RefreshWorld();
    }
    return _localToWorld;
}

const glm::mat4& Transform::GetWorldToLocalMatrix() const {
    // The inverse has its own flag because RefreshWorld clears only _worldStale; a read of the
    // world matrix alone leaves the inverse out of date. An inverse exists only while no axis has
    // zero scale.
    if (_inverseStale || _worldStale) {
        _worldToLocal = glm::inverse(GetLocalToWorldMatrix());
        _inverseStale = false;
    }
    return _worldToLocal;
}

glm::vec3 Transform::GetPosition() const {
    // A root's local pose is its world pose, so it is right even while the caches are stale.
    if (_parent == nullptr) {
        return _localPosition;
    }
    return glm::vec3(GetLocalToWorldMatrix()[3]);
}

glm::quat Transform::GetRotation() const {
    if (_parent == nullptr) {
        return _localRotation;
    }
    if (_worldStale) {
        RefreshWorld();
    }
    return _worldRotation;
}

glm::vec3 Transform::GetEulerAngles() const {
    return EulerFromQuat(GetRotation());
}

glm::vec3 Transform::GetLossyScale() const {
    if (_parent == nullptr) {
        return _localScale;
    }
    if (_worldStale) {
        RefreshWorld();
    }
    return _lossyScale;
}

// Undoes the parent's pose to get local values: a world turn of 120 degrees about Y under a parent
// turned 90 leaves 30. Scale is untouched, and reporting the move is left to the caller.
void Transform::SetWorldPoseRaw(const glm::vec3& position, const glm::quat& rotation) {
    if (_parent == nullptr) {
        _localPosition = position;
        _localRotation = glm::normalize(rotation);
    } else {
        _localPosition = glm::vec3(_parent->GetWorldToLocalMatrix() * glm::vec4(position, 1.0f));
        _localRotation = glm::normalize(glm::inverse(_parent->GetRotation()) * rotation);
    }
    Invalidate();
}

void Transform::SetPosition(const glm::vec3& position) {
    // The current world rotation goes through the same conversion and comes back as the same local
    // rotation.
    SetPositionAndRotation(position, GetRotation());
}
void Transform::SetRotation(const glm::quat& rotation) {
    SetPositionAndRotation(GetPosition(), rotation);
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(QuatFromEuler(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetWorldPoseRaw(position, rotation);
    MarkMoved();
}

void Transform::SetPoseFromPhysics(const glm::vec3& position, const glm::quat& rotation) {
    // No MarkMoved here, so a pose that came from the physics is not reported as a move.
    SetWorldPoseRaw(position, rotation);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    // Rotation only: position and scale play no part, so the length is kept.
    return GetRotation() * direction;
}
glm::vec3 Transform::Forward() const {
    return GetRotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Up() const {
    return GetRotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::Right() const {
    return GetRotation() * glm::vec3(1, 0, 0);
}

void Transform::Translate(const glm::vec3& offset, Space space) {
    if (space == Space::World) {
        SetPosition(GetPosition() + offset);
    } else {
        // The offset follows the object's axes but not its scale: turned 90 degrees about Y, (0,
        // 0, 2) moves it 2 along world X.
        SetPosition(GetPosition() + TransformDirection(offset));
    }
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's. The axis must not be zero, as it is normalized above.
        SetLocalRotation(_localRotation * turn);
    } else {
        SetRotation(turn * GetRotation());
    }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Turns the offset from the point, then adds the point back: (3, 0, 0) around (1, 0, 0) by 90
    // degrees about Y has offset (2, 0, 0), which becomes (0, 0, -2), so it ends at (1, 0, -2).
    SetPositionAndRotation(point + turn * (GetPosition() - point), turn * GetRotation());
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldTarget - GetPosition();
    // A target at this very position gives no direction to normalize, so the rotation stays.
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    // The left-handed form points +Z at the target, in line with Forward().
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

Transform& Transform::GetRoot() {
    Transform* t = this;
    while (t->_parent != nullptr) {
        t = t->_parent;
    }
    return *t;
}

std::size_t Transform::GetChildCount() const {
    return _owner->_children.size();
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= _owner->_children.size()) {
        throw std::out_of_range("Transform '" + _owner->GetName() + "' has no child " +
                                std::to_string(index));
    }
    return _owner->_children[index]->_transform;
}

Transform* Transform::Find(std::string_view childName) const {
    for (const auto& child : _owner->_children) {
        if (child->GetName() == childName) {
            return &child->_transform;
        }
    }
    return nullptr;
}

// Returns the owning list itself, so changes made through it reorder the scene.
std::vector<std::unique_ptr<SceneObject>>& Transform::Siblings() const {
    return _parent != nullptr ? _parent->_owner->_children : _owner->GetScene()._roots;
}

std::size_t Transform::GetSiblingIndex() const {
    const auto& list = Siblings();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == _owner) {
            return i;
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto& list = Siblings();
    const std::size_t from = GetSiblingIndex();
    // The list holds this object, so size - 1 cannot wrap. The index is the final position: moving
    // A to 2 in A B C D leaves B C D after the erase, then B C A D.
    index = std::min(index, list.size() - 1);
    auto moving = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(moving));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(Siblings().size());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // an object as its own parent.
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Returning early also keeps the place among the siblings.
    if (parent == _parent) {
        return;
    }
    if (parent != nullptr && parent->IsChildOf(*this)) {
        throw std::logic_error("Transform '" + _owner->GetName() +
                               "' cannot become a child of its own descendant");
    }
    // Read before the links change, as afterwards these getters would go through the new parent.
    const glm::vec3 worldPosition = GetPosition();
    const glm::quat worldRotation = GetRotation();
    const glm::vec3 worldScale = GetLossyScale();

    std::unique_ptr<SceneObject> self;
    if (_parent != nullptr) {
        auto& siblings = _parent->_owner->_children;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == _owner; });
        // `self` keeps the object alive between leaving one list and joining the other.
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = _owner->GetScene().TakeRoot(*_owner);
    }
    _parent = parent;
    if (parent != nullptr) {
        parent->_owner->_children.push_back(std::move(self));
        if (&parent->_owner->GetScene() != &_owner->GetScene()) {
            _owner->SetSceneTree(parent->_owner->GetScene());
        }
    } else {
        // A detached object becomes the last root of the scene it is already in.
        Scene& scene = _owner->GetScene();
        scene.AddRoot(std::move(self), scene.GetRootObjects().size());
    }

    Invalidate();
    if (worldPositionStays) {
        SetWorldPoseRaw(worldPosition, worldRotation);
        const glm::vec3 parentScale = parent != nullptr ? parent->GetLossyScale() : glm::vec3(1.0f);
        // Undoes the parent's scale per axis: world scale 6 under a parent of 2 gives local 3.
        _localScale = worldScale / parentScale;
        Invalidate();
    }
    MarkMoved();
    // Comes last because it may run OnEnable or OnDisable, which should see the finished links and
    // pose.
    _owner->UpdateActiveInHierarchy();
}

} // namespace engine
