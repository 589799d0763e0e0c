#pragma once
// Where two boxes turned against each other dig in: the separating-axis test over their fifteen
// axes, then the face the other box meets clipped against the face it meets (or one point where
// two edges cross). Internal to the physics (Contacts.cpp); Bullet's general box-box test answers
// the same question with more work per pair, and thousands of tumbling pieces ask it every step.

#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

// Writes into `out` the contacts of box a (pose `ta`, half size `ha`) and box b, the way Bullet's
// box-box test writes them: the normal on b (pointing from b towards a), each point on b's
// surface, the depth negative where they dig in; at most four points, the deepest among them.
// Returns how many points it wrote: none when the boxes are apart or only touch.
int BoxBoxContacts(const btTransform& ta, const btVector3& ha, const btTransform& tb, const btVector3& hb,
                   btDiscreteCollisionDetectorInterface::Result& out);

} // namespace engine::physics_detail
