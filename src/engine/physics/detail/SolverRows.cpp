// Vector versions of the solver's two row kinds. See SolverRows.h.
#include "engine/physics/detail/SolverRows.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics_detail {

#if defined(__SSE2__)

namespace {

// Bullet's vectors are not 16-byte aligned in this build.
__m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

// x*x' + y*y' + z*z', added left to right as the scalar dot product adds them.
float Dot3(const btVector3& a, const btVector3& b) {
    const __m128 p = _mm_mul_ps(Load(a), Load(b));
    const __m128 xy = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(xy, _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 2, 2))));
}

// The body's velocity change from `impulse` along the row; the fourth lane is left alone.
void Apply(btSolverBody& body, const btVector3& linearComponent, const btVector3& angularComponent,
           float impulse) {
    if (body.m_originalBody == nullptr) {
        return;
    }
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 magnitude = _mm_set1_ps(impulse);
    btVector3& linear = body.internalGetDeltaLinearVelocity();
    btVector3& angular = body.internalGetDeltaAngularVelocity();
    const __m128 linearStep =
        _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(linearComponent), Load(body.internalGetInvMass())), magnitude),
                   Load(body.m_linearFactor));
    const __m128 angularStep =
        _mm_mul_ps(Load(angularComponent), _mm_mul_ps(magnitude, Load(body.internalGetAngularFactor())));
    _mm_storeu_ps(linear.m_floats, _mm_add_ps(Load(linear), _mm_and_ps(linearStep, xyz)));
    _mm_storeu_ps(angular.m_floats, _mm_add_ps(Load(angular), _mm_and_ps(angularStep, xyz)));
}

// The impulse the row asks for before its limits.
float Unclamped(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    float delta = c.m_rhs - c.m_appliedImpulse * c.m_cfm;
    const float relA = Dot3(c.m_contactNormal1, a.internalGetDeltaLinearVelocity()) +
                       Dot3(c.m_relpos1CrossNormal, a.internalGetDeltaAngularVelocity());
    const float relB = Dot3(c.m_contactNormal2, b.internalGetDeltaLinearVelocity()) +
                       Dot3(c.m_relpos2CrossNormal, b.internalGetDeltaAngularVelocity());
    delta -= relA * c.m_jacDiagABInv;
    delta -= relB * c.m_jacDiagABInv;
    return delta;
}

btScalar Finish(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, float delta) {
    Apply(a, c.m_contactNormal1, c.m_angularComponentA, delta);
    Apply(b, c.m_contactNormal2, c.m_angularComponentB, delta);
    return static_cast<btScalar>(delta * (1.0 / c.m_jacDiagABInv));
}

// A row's impulse after its limits: a contact row only pushes (a lower limit), a friction or
// joint row stays between both.
template <bool UPPER_LIMIT> btScalar Row(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    float delta = Unclamped(a, b, c);
    const float sum = c.m_appliedImpulse + delta;
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (UPPER_LIMIT && sum > c.m_upperLimit) {
        delta = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    return Finish(a, b, c, delta);
}

constexpr auto RowBetweenLimits = &Row<true>;
constexpr auto RowAboveLowerLimit = &Row<false>;

} // namespace

void UseVectorRows(btSequentialImpulseConstraintSolver& solver) {
    solver.setConstraintRowSolverGeneric(RowBetweenLimits);
    solver.setConstraintRowSolverLowerLimit(RowAboveLowerLimit);
}

bool UsesVectorRows(btSequentialImpulseConstraintSolver& solver) {
    return solver.getActiveConstraintRowSolverGeneric() == RowBetweenLimits &&
           solver.getActiveConstraintRowSolverLowerLimit() == RowAboveLowerLimit;
}

#else

void UseVectorRows(btSequentialImpulseConstraintSolver&) {}

bool UsesVectorRows(btSequentialImpulseConstraintSolver&) {
    return false;
}

#endif

VectorRowSolver::VectorRowSolver() {
    UseVectorRows(*this);
}

btScalar VectorRowSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                       btPersistentManifold** manifolds, int numManifolds,
                                                       btTypedConstraint** constraints, int numConstraints,
                                                       const btContactSolverInfo& info,
                                                       btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    UseVectorRows(*this);
    return result;
}

void VectorRowSolver::convertContacts(btPersistentManifold** manifolds, int numManifolds,
                                      const btContactSolverInfo& info) {
    // Most manifolds of a dense heap hold only points that do not touch yet, which make no rows:
    // only the others are handed on, in their order, so the rows are the same.
    _touching.resize(0);
    for (int i = 0; i < numManifolds; ++i) {
        btPersistentManifold* manifold = manifolds[i];
        const btScalar threshold = manifold->getContactProcessingThreshold();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            if (manifold->getContactPoint(p).getDistance() <= threshold) {
                _touching.push_back(manifold);
                break;
            }
        }
    }
    btSequentialImpulseConstraintSolver::convertContacts(_touching.size() > 0 ? &_touching[0] : nullptr,
                                                         _touching.size(), info);
}

} // namespace engine::physics_detail
