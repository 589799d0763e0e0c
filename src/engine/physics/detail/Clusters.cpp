// Clusters: where the pieces a ball frees together are turned into a few box bodies, and given
// their own bodies back. See SimulationImpl.h (the clusters part) for the rules.

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ClusterCells.h"
#include "engine/physics/detail/SimulationImpl.h"

namespace engine::physics_detail {

namespace {

// How far (in piece edges) a piece may stand off its block's grid and still be taken as on it.
constexpr double GRID_TOLERANCE = 0.02;
// The grid's offset is told apart in steps of 1/64 of an edge.
constexpr int OFFSET_STEPS = 64;

// Compares |w| because q and -q are the same turn, so a rotation with w near -1 also passes. The
// position must be exactly zero. BuildClusters relies on this when it takes a body's origin as the
// centre of its box.
bool IsIdentity(const PhysicsPose& pose) {
    return pose.position == glm::vec3(0.0f) && std::abs(std::abs(pose.rotation.w) - 1.0f) < 1e-6f;
}

// Halves rounding down, where plain integer division rounds towards zero: -3 gives -2 and -1 gives
// -1, while 3 gives 1. That keeps n - 2 * FloorHalf(n) at 0 or 1 for negative sites too, which the
// site bits need.
int FloorHalf(int n) {
    return n >= 0 ? n / 2 : (n - 1) / 2;
}

// Pieces that may share a cluster: one block's pieces, freed alike.
struct Kind {
    bool released = false; // let go without a velocity: the cluster rests if held up
    int layer = 0;
    btVector3 halfExtents;
    float mass = 0.0f;
    bool useGravity = true;
    // Brought to w >= 0 by BuildClusters.
    btQuaternion rotation;
    // Where the piece's grid lies within one edge, per axis, in steps of 1/OFFSET_STEPS; 0 to 63.
    int offset[3]{};
};

bool SameKind(const Kind& a, const Kind& b) {
    return a.released == b.released && a.layer == b.layer && a.halfExtents == b.halfExtents &&
           a.mass == b.mass && a.useGravity == b.useGravity && a.offset[0] == b.offset[0] &&
           a.offset[1] == b.offset[1] && a.offset[2] == b.offset[2] &&
           std::abs(a.rotation.dot(b.rotation)) > 1.0f - 1e-6f;
}

// One piece that may join a cluster: kind indexes the local list of kinds and body indexes bodies.
// The cell is the piece's grid site halved per axis, and site is its number within that cell, as
// ClusterCells.h numbers them.
struct Candidate {
    std::uint32_t kind = 0;
    int cell[3]{};
    std::uint8_t site = 0;
    std::uint32_t body = 0;
};

// Sorts by kind, then cell, then site, so that the pieces of one cell end up next to each other
// and one linear walk finds each group. SameCell must compare the same leading keys, or groups
// would be cut apart.
bool CellOrder(const Candidate& a, const Candidate& b) {
    if (a.kind != b.kind) {
        return a.kind < b.kind;
    }
    for (int i = 0; i < 3; ++i) {
        if (a.cell[i] != b.cell[i]) {
            return a.cell[i] < b.cell[i];
        }
    }
    return a.site < b.site;
}

bool SameCell(const Candidate& a, const Candidate& b) {
    return a.kind == b.kind && a.cell[0] == b.cell[0] && a.cell[1] == b.cell[1] && a.cell[2] == b.cell[2];
}

// A box inertia per unit mass about its centre, along its own axes (full edges).
btVector3 BoxInertia(const btVector3& edges) {
    const btVector3 e2 = edges * edges;
    return btVector3(e2.y() + e2.z(), e2.x() + e2.z(), e2.x() + e2.y()) / btScalar(12);
}

// One cluster to be made. Only the first count entries of members are valid, in rising site order,
// and halfExtents are those of the whole box, not of a piece.
struct Plan {
    bool released = false;
    std::array<std::uint32_t, 8> members{};
    int count = 0;
    btVector3 halfExtents;
};

} // namespace

// Works on a copy of the handles because BuildClusters empties freshMoving, whichever way it
// returns. Pieces that joined a cluster only lose their pairsDue mark: the cluster's body collides
// in their place. The generation test skips handles whose record has since been given to another
// body.
void SimulationImpl::FormClusters() {
    if (freshMoving.empty()) {
        return;
    }
    scratchFresh.assign(freshMoving.begin(), freshMoving.end());
    BuildClusters();
    // Whatever did not join a cluster is offered the pairs its freeing put off.
    for (const BodyHandle h : scratchFresh) {
        BodyRecord& body = bodies[h.index];
        if (body.alive && body.generation == h.generation && body.pairsDue) {
            body.pairsDue = false;
            if (body.cluster == NONE) {
                Recollide(*body.rigidBody);
            }
        }
    }
}

// Works in two halves. The first only reads poses and velocities: it sorts the eligible pieces
// into kinds and cells, splits each cell into boxes and keeps those that pass both motion tests as
// plans. The second allocates a record for each plan, hands over mass and momentum, takes the
// members out of the world and puts the clusters in. Returning between the halves leaves every
// piece with its own body.
void SimulationImpl::BuildClusters() {
    std::vector<Kind> kinds;
    std::vector<Candidate> candidates;
    for (const BodyHandle h : freshMoving) {
        if (h.index >= bodies.size() || !bodies[h.index].alive ||
            bodies[h.index].generation != h.generation) {
            continue;
        }
        BodyRecord& body = bodies[h.index];
        if (!body.mayCluster) {
            continue;
        }
        // Cleared before the other tests, so a piece gets one chance per marking: one that fails
        // below, or finds clusters switched off, is not tried again on this mark.
        body.mayCluster = false;
        if (!settings.clusters) {
            continue;
        }
        const bool released = body.motion == Motion::Resting && body.settleDue;
        // A cluster is one body with one box, so a piece qualifies only if a plain box without
        // constraints describes it fully. The shape type is tested as well as the collider, since
        // the cast below needs a real btBoxShape.
        if ((body.motion != Motion::Moving && !released) || body.isCluster || body.cluster != NONE ||
            body.constraints != RigidbodyConstraints::None || body.colliders.size() != 1) {
            continue;
        }
        const ColliderRecord& collider = colliders[body.colliders[0]];
        if (collider.isTrigger || collider.shape != ColliderShape::Box || !IsIdentity(collider.pose) ||
            body.rigidBody->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            continue;
        }
        const auto& box = static_cast<const btBoxShape&>(*body.rigidBody->getCollisionShape());
        Kind kind;
        kind.released = released;
        kind.layer = body.layer;
        // With the margin these are the box's true half sizes; Bullet stores a box shrunk by its
        // margin.
        kind.halfExtents = box.getHalfExtentsWithMargin();
        kind.mass = body.mass;
        kind.useGravity = body.useGravity;
        const btTransform& pose = body.rigidBody->getWorldTransform();
        kind.rotation = pose.getRotation();
        if (kind.rotation.w() < 0.0f) {
            kind.rotation = -kind.rotation;
        }
        // Grid coordinates along the piece's own axes, in edges: a block's pieces share the grid's
        // offset and differ by whole numbers.
        const btVector3 local = pose.getBasis().transpose() * pose.getOrigin();
        int site[3]{};
        bool onGrid = true;
        for (int a = 0; a < 3; ++a) {
            // Example along one axis: u = 2.3 has fraction 0.3, which rounds to offset 19 of 64
            // (0.297), leaving 2.003 and so site 2. With u = 2.995 the fraction rounds up to 64,
            // which the modulo turns into offset 0; the rest stays 2.995 and rounds to site 3, so
            // a piece just short of a whole number still lands beside its neighbours.
            const double u = static_cast<double>(local[a]) / (2.0 * static_cast<double>(kind.halfExtents[a]));
            const double fraction = u - std::floor(u);
            kind.offset[a] = static_cast<int>(std::lround(fraction * OFFSET_STEPS)) % OFFSET_STEPS;
            const double rest = u - static_cast<double>(kind.offset[a]) / OFFSET_STEPS;
            const double whole = std::round(rest);
            // The bound of 1e8 keeps the cast to int in range. Once one axis fails, onGrid stays
            // false for the later ones and the piece is dropped after the loop.
            onGrid = onGrid && std::abs(rest - whole) < GRID_TOLERANCE && std::abs(whole) < 1e8;
            site[a] = onGrid ? static_cast<int>(whole) : 0;
        }
        if (!onGrid) {
            continue;
        }
        // The first piece of a kind stands for it: later ones are compared with that piece, not
        // with each other.
        std::uint32_t k = 0;
        while (k < kinds.size() && !SameKind(kinds[k], kind)) {
            ++k;
        }
        if (k == kinds.size()) {
            kinds.push_back(kind);
        }
        Candidate c;
        c.kind = k;
        c.body = h.index;
        for (int a = 0; a < 3; ++a) {
            // Example: site (3, -1, 4) lies in cell (1, -1, 2) with remainders 1, 1 and 0, which
            // makes site number 1 + 2 = 3.
            c.cell[a] = FloorHalf(site[a]);
            c.site = static_cast<std::uint8_t>(c.site | ((site[a] - 2 * c.cell[a]) << a));
        }
        candidates.push_back(c);
    }
    // Emptied before the early returns, so that no handle is looked at again in the next call.
    freshMoving.clear();
    if (candidates.size() < 2) {
        return;
    }
    std::sort(candidates.begin(), candidates.end(), CellOrder);

    // Only pieces that would move as one anyway share a body: every piece's velocity within the
    // tolerance of their mean, and none turning faster than that at the cell's corner.
    const float tolerance = settings.clusterSpeedTolerance;
    // The spin test multiplies by the half diagonal of the planned box, the furthest any of its
    // points lies from its centre. For eight unit cubes that is about 1.73, so a piece turning at
    // 1 rad/s counts as a speed of 1.73 against the tolerance.
    const auto moveAlike = [this, tolerance](const Plan& plan) {
        btVector3 mean(0.0f, 0.0f, 0.0f);
        for (int m = 0; m < plan.count; ++m) {
            mean += bodies[plan.members[static_cast<std::size_t>(m)]].rigidBody->getLinearVelocity();
        }
        mean /= static_cast<btScalar>(plan.count);
        const btScalar reach = plan.halfExtents.length();
        for (int m = 0; m < plan.count; ++m) {
            const btRigidBody& rb = *bodies[plan.members[static_cast<std::size_t>(m)]].rigidBody;
            if ((rb.getLinearVelocity() - mean).length() > tolerance ||
                rb.getAngularVelocity().length() * reach > tolerance) {
                return false;
            }
        }
        return true;
    };
    // Nor does a box form that would break before its first step (something about to run into
    // it): its pieces would only be given back at once.
    FlushFixedProxies();
    // Tests the box around all the pieces' world bounds, moved at their mean velocity for one
    // fixed step. The pieces share a layer because they share a kind, so the first one's stands
    // for all.
    const auto breaksAtOnce = [this](const Plan& plan) {
        btVector3 low;
        btVector3 high;
        btVector3 velocity(0.0f, 0.0f, 0.0f);
        for (int m = 0; m < plan.count; ++m) {
            const btRigidBody& rb = *bodies[plan.members[static_cast<std::size_t>(m)]].rigidBody;
            btVector3 pieceLow;
            btVector3 pieceHigh;
            rb.getCollisionShape()->getAabb(rb.getWorldTransform(), pieceLow, pieceHigh);
            if (m == 0) {
                low = pieceLow;
                high = pieceHigh;
            } else {
                low.setMin(pieceLow);
                high.setMax(pieceHigh);
            }
            velocity += rb.getLinearVelocity();
        }
        velocity /= static_cast<btScalar>(plan.count);
        return WouldMeet(bodies[plan.members[0]].layer, nullptr, low, high, velocity,
                         settings.fixedDeltaTime);
    };
    std::vector<Plan> plans;
    for (std::size_t begin = 0; begin < candidates.size();) {
        std::size_t end = begin + 1;
        while (end < candidates.size() && SameCell(candidates[begin], candidates[end])) {
            ++end;
        }
        // Entries mean something only where mask has the bit set; the zeros elsewhere would read
        // as body 0. SplitCell's boxes cover only set sites, so the lookup below never reaches
        // such an entry.
        std::array<std::uint32_t, 8> atSite{};
        std::uint8_t mask = 0;
        bool twice = false;
        for (std::size_t i = begin; i < end; ++i) {
            const std::uint8_t bit = static_cast<std::uint8_t>(1u << candidates[i].site);
            twice = twice || (mask & bit) != 0;
            mask = static_cast<std::uint8_t>(mask | bit);
            atSite[candidates[i].site] = candidates[i].body;
        }
        if (!twice) { // two pieces on one site are not a block's: leave them alone
            for (const CellBox& box : SplitCell(mask)) {
                // A single site gains nothing from a cluster and keeps its own body.
                if (box.Count() < 2) {
                    continue;
                }
                Plan plan;
                plan.released = kinds[candidates[begin].kind].released;
                const btVector3 half = kinds[candidates[begin].kind].halfExtents;
                // Example: a box covering sites 0, 1, 4 and 5 has size 2, 1, 2, so its half
                // extents are the piece's doubled along x and z, and the bodies at those four
                // sites become members 0 to 3.
                plan.halfExtents =
                    btVector3(half.x() * box.size[0], half.y() * box.size[1], half.z() * box.size[2]);
                for (int s = 0; s < 8; ++s) {
                    if ((box.sites & (1 << s)) != 0) {
                        plan.members[static_cast<std::size_t>(plan.count++)] =
                            atSite[static_cast<std::size_t>(s)];
                    }
                }
                if (moveAlike(plan) && !breaksAtOnce(plan)) {
                    plans.push_back(plan);
                }
            }
        }
        begin = end;
    }
    if (plans.empty()) {
        return;
    }

    // The cluster records first: making them may move the records in memory.
    std::vector<std::uint32_t> made;
    made.reserve(plans.size());
    for (std::size_t p = 0; p < plans.size(); ++p) {
        made.push_back(AllocateBodyRecord());
    }
    for (std::size_t p = 0; p < plans.size(); ++p) {
        const Plan& plan = plans[p];
        const std::uint32_t ci = made[p];
        BodyRecord& cluster = bodies[ci];
        const BodyRecord& first = bodies[plan.members[0]];
        cluster.isCluster = true;
        cluster.layer = first.layer;
        cluster.useGravity = first.useGravity;
        cluster.mass = 0.0f;
        btVector3 centre(0.0f, 0.0f, 0.0f);
        for (int m = 0; m < plan.count; ++m) {
            const BodyRecord& member = bodies[plan.members[static_cast<std::size_t>(m)]];
            cluster.mass += member.mass;
            // The plain mean of the origins is both the box's centre and the centre of mass, since
            // the members have equal size and mass and fill the box completely.
            centre += member.rigidBody->getWorldTransform().getOrigin();
        }
        centre /= static_cast<btScalar>(plan.count);
        const btMatrix3x3 basis = first.rigidBody->getWorldTransform().getBasis();
        cluster.rigidBody->setWorldTransform(btTransform(basis, centre));
        cluster.rigidBody->setInterpolationWorldTransform(cluster.rigidBody->getWorldTransform());
        cluster.rigidBody->setCollisionShape(SharedShape(ColliderShape::Box, ToGlm(plan.halfExtents), 0.0f));
        cluster.solidCount = 1;

        // Momentum and spin carry over: the cluster moves on as its pieces moved on average.
        const auto& pieceBox = static_cast<const btBoxShape&>(*first.rigidBody->getCollisionShape());
        // Per unit mass, and the same for all members, as one kind has one size.
        const btVector3 pieceInertia = BoxInertia(pieceBox.getHalfExtentsWithMargin() * btScalar(2));
        btVector3 momentum(0.0f, 0.0f, 0.0f);
        btVector3 spinLocal(0.0f, 0.0f, 0.0f);
        for (int m = 0; m < plan.count; ++m) {
            const std::uint32_t mi = plan.members[static_cast<std::size_t>(m)];
            BodyRecord& member = bodies[mi];
            const btRigidBody& rb = *member.rigidBody;
            const btVector3 offset = rb.getWorldTransform().getOrigin() - centre;
            momentum += rb.getLinearVelocity() * member.mass;
            // In Bullet a vector times a matrix multiplies by the transpose, which for a rotation
            // takes world axes into local ones. In these axes the box's inertia is diagonal.
            const btVector3 r = offset * basis;                  // in the cluster's axes
            const btVector3 v = rb.getLinearVelocity() * basis;  // the same
            const btVector3 w = rb.getAngularVelocity() * basis; // the same
            // Orbital part plus the piece's own spin. Using v without subtracting the mean is
            // fine, because the equal masses' offsets sum to zero. Example: two unit cubes of mass
            // 1 at x = -0.5 and 0.5, moving at -1 and 1 along y and turning at 2 about z, give 1 +
            // 0.667 = 1.667. The cluster's inertia about z is 2 * (4 + 1) / 12 = 0.833, so it
            // turns at 2 as well.
            spinLocal += r.cross(v) * member.mass + pieceInertia * w * member.mass;
            // Set before the pair walk below, which recognises the joining pieces by it.
            member.cluster = ci;
            // The rotation is identity: a member takes the cluster's orientation from here on, so
            // the small difference allowed by SameKind is dropped.
            member.inCluster = btTransform(btMatrix3x3::getIdentity(), r);
            cluster.members.push_back(mi);
        }
        UpdateSolidLayers(cluster);
        const btVector3 clusterInertia = BoxInertia(plan.halfExtents * btScalar(2)) * cluster.mass;
        const btVector3 omegaLocal(spinLocal.x() / clusterInertia.x(), spinLocal.y() / clusterInertia.y(),
                                   spinLocal.z() / clusterInertia.z());
        cluster.rigidBody->setLinearVelocity(momentum / cluster.mass);
        cluster.rigidBody->setAngularVelocity(basis * omegaLocal);
        ++clusterCount;
        ++clustersFormed;
    }

    // One walk over the pairs instead of one per piece: each removal alone would walk them all.
    class DropMembersPairs : public btOverlapCallback {
    public:
        explicit DropMembersPairs(const SimulationImpl& simulation) : _simulation(&simulation) {}
        // Returning true makes the pair cache remove the pair, with its contacts.
        bool processOverlap(btBroadphasePair& pair) override {
            return Joining(pair.m_pProxy0) || Joining(pair.m_pProxy1);
        }

    private:
        bool Joining(const btBroadphaseProxy* proxy) const {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // The kind is tested first because the record number is an index into bodies only for
            // objects of kind Body.
            return KindOf(*object) == ObjectKind::Body &&
                   _simulation->bodies[RecordOf(*object)].cluster != NONE;
        }
        const SimulationImpl* _simulation;
    };
    FlushFixedProxies();
    DropMembersPairs drop(*this);
    broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&drop, dispatcher.get());

    // Every member out before any cluster comes in: a new cluster's proxy would pair with them.
    for (const std::uint32_t ci : made) {
        for (const std::uint32_t mi : bodies[ci].members) {
            SetMotion(mi, Motion::Carried);
        }
    }
    for (std::size_t p = 0; p < plans.size(); ++p) {
        const std::uint32_t ci = made[p];
        // Read before the motion changes and written back after it, so the cluster starts with
        // exactly the carried-over velocities whatever the change does to them. A released cluster
        // does not get them back.
        const btVector3 linear = bodies[ci].rigidBody->getLinearVelocity();
        const btVector3 angular = bodies[ci].rigidBody->getAngularVelocity();
        UpdateClusterFactors(ci);
        if (plans[p].released) {
            Release(ci); // its support is checked with the others' at the step
        } else {
            SetMotion(ci, Motion::Moving);
            bodies[ci].rigidBody->setLinearVelocity(linear);
            bodies[ci].rigidBody->setAngularVelocity(angular);
        }
    }
}

// The cluster gets the mean drag of its members; its mass stays the sum set when it was built. The
// count is at least 1, so an empty member list does not divide by zero.
void SimulationImpl::UpdateClusterFactors(std::uint32_t clusterIndex) {
    BodyRecord& cluster = bodies[clusterIndex];
    float drag = 0.0f;
    float angularDrag = 0.0f;
    for (const std::uint32_t m : cluster.members) {
        drag += bodies[m].drag;
        angularDrag += bodies[m].angularDrag;
    }
    const auto count = static_cast<float>(std::max<std::size_t>(cluster.members.size(), 1));
    cluster.drag = drag / count;
    cluster.angularDrag = angularDrag / count;
    ApplyMassAndFactors(cluster);
}

// Gives each member its own body back at the place the cluster carried it to, then frees the
// cluster's record. Members of a moving cluster move on with its motion; otherwise each is
// released with no velocity handed over.
void SimulationImpl::DissolveCluster(std::uint32_t clusterIndex) {
    BodyRecord& cluster = bodies[clusterIndex];
    const btTransform frame = cluster.rigidBody->getWorldTransform();
    const bool moving = cluster.motion == Motion::Moving;
    const btVector3 linear = moving ? cluster.rigidBody->getLinearVelocity() : btVector3(0.0f, 0.0f, 0.0f);
    const btVector3 angular = moving ? cluster.rigidBody->getAngularVelocity() : btVector3(0.0f, 0.0f, 0.0f);
    std::vector<std::uint32_t> members;
    // Takes the list out of the record first, so the loop does not walk a list that the calls
    // inside it could change.
    members.swap(cluster.members);
    ++clustersBroken;
    dissolving = true;
    for (const std::uint32_t m : members) {
        BodyRecord& member = bodies[m];
        // Cleared before the motion changes, so the piece already counts as a body of its own when
        // it comes back into the world.
        member.cluster = NONE;
        const btTransform pose = frame * member.inCluster;
        member.rigidBody->setWorldTransform(pose);
        member.rigidBody->setInterpolationWorldTransform(pose);
        if (moving) {
            SetMotion(m, Motion::Moving);
        } else {
            Release(m); // each one's support is checked at the step: a member may have gone
        }
        if (moving) {
            // The velocity of the cluster's point at the piece's centre. Example: turning at 2
            // about z, a piece 0.5 along x from the centre gets 1 along y on top of the linear
            // velocity, the reverse of the sum made when the cluster formed. It is set after
            // SetMotion, as in BuildClusters.
            member.rigidBody->setLinearVelocity(linear + angular.cross(pose.getOrigin() - frame.getOrigin()));
            member.rigidBody->setAngularVelocity(angular);
        }
    }
    dissolving = false;
    FreeCluster(clusterIndex);
}

void SimulationImpl::BreakClusterWhere(std::uint32_t clusterIndex, const btVector3& low,
                                       const btVector3& high) {
    // A copy, because DissolveCluster empties the record's list and frees the record.
    std::vector<std::uint32_t> members = bodies[clusterIndex].members;
    DissolveCluster(clusterIndex);
    FlushFixedProxies();
    for (const std::uint32_t m : members) {
        const btRigidBody& piece = *bodies[m].rigidBody;
        btVector3 pieceLow;
        btVector3 pieceHigh;
        piece.getCollisionShape()->getAabb(piece.getWorldTransform(), pieceLow, pieceHigh);
        // Only resting pieces whose bounds touch the given box are set moving, along with what
        // rests on them; the others stay as DissolveCluster left them. If the cluster was already
        // moving, its pieces are too, and there is nothing to do here.
        if (bodies[m].motion == Motion::Resting && TestAabbAgainstAabb2(low, high, pieceLow, pieceHigh)) {
            SetMotion(m, Motion::Moving);
            WakeRestingAbove(m);
        }
    }
}

// Does not touch the members: callers must have detached them already, as the list is simply
// cleared.
void SimulationImpl::FreeCluster(std::uint32_t clusterIndex) {
    BodyRecord& cluster = bodies[clusterIndex];
    // Shapeless first, so that leaving the world offers it no pairs on the way.
    cluster.solidCount = 0;
    // The pair filter reads the packed bits, not the record, so the solid count has no effect
    // until it is packed again.
    PackBody(cluster);
    if (cluster.motion != Motion::Held) {
        SetMotion(clusterIndex, Motion::Held);
    }
    // The step to Held counted this record among the held ones; a dead record must not stay in
    // that count.
    --heldCount;
    RemoveProxy(*cluster.rigidBody);
    // Lets go of the shared box, so the unused record holds no pointer to a shape it no longer
    // needs.
    cluster.rigidBody->setCollisionShape(emptyShape.get());
    cluster.members.clear();
    cluster.isCluster = false;
    cluster.alive = false;
    --clusterCount;
    freeBodies.push_back(clusterIndex);
}

// Takes one piece out of its cluster and leaves it held, at the pose the cluster had carried it
// to. The box no longer matches the pieces left, so the rest of the cluster is dissolved, or its
// record freed if none are left. While recollideAll is set, nothing is woken and a cluster with
// members left stays.
void SimulationImpl::DropFromCluster(std::uint32_t bodyIndex) {
    BodyRecord& body = bodies[bodyIndex];
    const std::uint32_t clusterIndex = body.cluster;
    if (clusterIndex == NONE) {
        return;
    }
    BodyRecord& cluster = bodies[clusterIndex];
    const btTransform pose = cluster.rigidBody->getWorldTransform() * body.inCluster;
    body.rigidBody->setWorldTransform(pose);
    body.rigidBody->setInterpolationWorldTransform(pose);
    body.cluster = NONE;
    cluster.members.erase(std::remove(cluster.members.begin(), cluster.members.end(), bodyIndex),
                          cluster.members.end());
    // Out of Carried without a proxy of its own: it leaves held.
    --carriedCount;
    // The counts and the motion are changed by hand here instead of through SetMotion, so they
    // must be kept in step with each other and packed afterwards.
    ++heldCount;
    body.motion = Motion::Held;
    PackBody(body);
    if (!recollideAll) {
        WakeRestingAbove(clusterIndex); // while it still has its shape: what stood on it may fall
    }
    if (cluster.members.empty()) {
        FreeCluster(clusterIndex);
    } else if (!recollideAll) {
        DissolveCluster(clusterIndex);
    }
}

} // namespace engine::physics_detail
