#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, the
// ordered children, and the world placement derived from them. Angles are in degrees; Euler
// angles apply Z, then X, then Y, and forward is +Z, up +Y, right +X. The world placement (matrix,
// rotation, lossy scale) is kept until this transform or an ancestor changes, so queries and
// physics write-backs of pieces under a still block do not walk the parent chain.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] SceneObject& GetSceneObject() const { return *_owner; }

    // -- local placement
    [[nodiscard]] const glm::vec3& GetLocalPosition() const { return _localPosition; }
    [[nodiscard]] const glm::quat& GetLocalRotation() const { return _localRotation; }
    [[nodiscard]] const glm::vec3& GetLocalScale() const { return _localScale; }
    [[nodiscard]] glm::vec3 GetLocalEulerAngles() const;
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // -- world placement
    [[nodiscard]] glm::vec3 GetPosition() const;
    [[nodiscard]] glm::quat GetRotation() const;
    [[nodiscard]] glm::vec3 GetEulerAngles() const;
    [[nodiscard]] glm::vec3 GetLossyScale() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    [[nodiscard]] glm::mat4 GetLocalMatrix() const;
    [[nodiscard]] const glm::mat4& GetLocalToWorldMatrix() const;
    [[nodiscard]] const glm::mat4& GetWorldToLocalMatrix() const;
    [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& point) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& direction) const;
    [[nodiscard]] glm::vec3 Forward() const;
    [[nodiscard]] glm::vec3 Up() const;
    [[nodiscard]] glm::vec3 Right() const;

    void Translate(const glm::vec3& offset, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    // Turns about `axis` through the world point `point`.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});

    // -- hierarchy; parenting moves ownership of the object into its new parent
    [[nodiscard]] Transform* GetParent() const { return _parent; }
    [[nodiscard]] Transform& GetRoot();
    // worldPositionStays keeps the world placement; otherwise the local values are kept as they are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] std::size_t GetChildCount() const;
    [[nodiscard]] Transform& GetChild(std::size_t index) const;
    [[nodiscard]] Transform* Find(std::string_view childName) const;
    [[nodiscard]] std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;

    // Sets the world pose without announcing the move; the physics uses this when it writes back
    // the poses it computed, so that they do not come back to it as moves by the game.
    void SetPoseFromPhysics(const glm::vec3& position, const glm::quat& rotation);

    // True once the pose changed since the flag was last cleared; the engine keeps a list of such
    // transforms for the systems (physics) that follow moves made by the game.
    [[nodiscard]] bool IsMoved() const { return _movedSlot != NOT_MOVED; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    static constexpr std::size_t NOT_MOVED = static_cast<std::size_t>(-1);
    void MarkMoved();
    [[nodiscard]] std::vector<std::unique_ptr<SceneObject>>& Siblings() const;
    void SetWorldPoseRaw(const glm::vec3& position, const glm::quat& rotation);
    // Forgets the world placement of this transform and its subtree. A stale transform has only
    // stale descendants (a world placement is derived from the parent's), so the walk stops at the
    // first stale one.
    void Invalidate();
    void RefreshWorld() const;

    SceneObject* _owner = nullptr;
    Transform* _parent = nullptr;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    std::size_t _movedSlot = NOT_MOVED; // index in the engine's list of moved transforms
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::mat4 _worldToLocal{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _lossyScale{1.0f}; // the product of the local scales up to the root
    mutable bool _worldStale = true;
    mutable bool _inverseStale = true;
};

// Unity-style Euler conversions (degrees; Z, then X, then Y).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& rotation);

} // namespace engine
