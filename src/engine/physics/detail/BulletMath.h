/*
 * Inline overloads turn vectors, quaternions and poses into the other library's types and back;
 * the pose versions are built from the other two.
 */
#pragma once
// Conversions between glm and Bullet. Internal to the physics.

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(const PhysicsPose& pose) {
    return btTransform(ToBt(pose.rotation), ToBt(pose.position));
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// glm's quaternion constructor takes w first and Bullet's takes it last, so the components are
// reordered here.
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline PhysicsPose ToGlm(const btTransform& t) {
    return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

} // namespace engine::physics_detail
