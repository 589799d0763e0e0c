#pragma once
// The solver's innermost loop, one constraint row at a time, in SSE2 where the processor has it.
// Bullet's packaged build solves rows with scalar code on this platform; these give the same
// results bit for bit (the same operations in the same order), only a few times fewer
// instructions. Internal to the physics (WorldStep.cpp).

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine::physics_detail {

// Makes `solver` solve its rows with the vector versions; leaves it as it is where there are none.
void UseVectorRows(btSequentialImpulseConstraintSolver& solver);

} // namespace engine::physics_detail
