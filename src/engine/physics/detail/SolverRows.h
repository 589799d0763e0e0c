#pragma once
// The solver's innermost loop, one constraint row at a time, in SSE2 where the processor has it.
// Bullet's packaged build solves rows with scalar code on this platform; these give the same
// results bit for bit (the same operations in the same order) in fewer instructions, though a
// step of thousands of pieces is no faster for it: its rows wait on memory, not on arithmetic.
// Internal to the physics (WorldStep.cpp).

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine::physics_detail {

// A sequential impulse solver that solves its contact, friction and joint rows with the vector
// versions. Bullet puts its own rows back whenever the solver mode differs from the one it last
// saw (on the first solve, among others), so they are put in again before every solve.
class VectorRowSolver : public btSequentialImpulseConstraintSolver {
public:
    VectorRowSolver();

protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;
    void convertContacts(btPersistentManifold** manifolds, int numManifolds,
                         const btContactSolverInfo& info) override;

private:
    btAlignedObjectArray<btPersistentManifold*> _touching;
};

// Makes `solver` solve its rows with the vector versions until its solver mode next changes;
// leaves it as it is where there are none.
void UseVectorRows(btSequentialImpulseConstraintSolver& solver);

// True when `solver` solves its rows with the vector versions.
bool UsesVectorRows(btSequentialImpulseConstraintSolver& solver);

} // namespace engine::physics_detail
