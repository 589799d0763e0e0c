// The contacts of two turned boxes against Bullet's own box-box test: the same normal, depths and
// points, on a table of poses.
#include <cmath>
#include <string>
#include <vector>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <gtest/gtest.h>

#include "engine/physics/detail/BoxContacts.h"

namespace {

// Signs follow Bullet: the normal points from b towards a, and depth is negative where the boxes
// overlap.
struct Contact {
    btVector3 normalOnB;
    btVector3 pointOnB;
    btScalar depth = 0.0f;
};

// Gathers what a detector reports. Bullet's test and the engine's write to the same interface, so
// the results can be compared field by field; shape identifiers play no part in that and are
// ignored.
struct Collector : btDiscreteCollisionDetectorInterface::Result {
    std::vector<Contact> contacts;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) override {
        contacts.push_back({normal, point, depth});
    }
};

// The axis is normalized here, so a row may give any non-zero length, such as {1, 0, 1}.
btTransform Pose(const btVector3& at, const btVector3& axis = {0, 1, 0}, btScalar degrees = 0.0f) {
    return btTransform(btQuaternion(axis.normalized(), btRadians(degrees)), at);
}

// The extra rotation is multiplied on the left, so it turns the box about a world axis after the
// pose's own rotation; the centre stays where it was.
btTransform Turned(const btTransform& pose, const btVector3& axis, btScalar degrees) {
    return btTransform(btQuaternion(axis.normalized(), btRadians(degrees)) * pose.getRotation(),
                       pose.getOrigin());
}

enum class Expect {
    SamePoints,  // Bullet's points, one for one
    SameDeepest, // more than four points clipped: four of them, the deepest as deep as Bullet's
    Nothing,
};

struct Case {
    std::string name;
    btTransform a;
    btVector3 ha;
    btTransform b;
    btVector3 hb;
    Expect expect;
    // At 0 Bullet's count is not checked, as for the piece leaning about two axes.
    int points; // how many Bullet writes
};

const btVector3 PIECE(0.25f, 0.25f, 0.25f);
// About 35.26 degrees. A cube turned 45 degrees about z has an edge down; this further turn about
// x brings one end of that edge lowest, 0.25 * sqrt(3) = 0.433 below the centre.
const btScalar CORNER_DOWN = btDegrees(std::atan(1.0f / std::sqrt(2.0f))); // a cube on its corner
const btScalar EDGE_UP = 0.25f * std::sqrt(2.0f);                          // a cube on its edge

// Offsets are worked out from how far the boxes reach towards each other, leaving a known overlap
// or gap. The small flat box: 0.25 + 0.1 - 0.34 = 0.01 deep. The cube beside an edge: 0.614 apart
// against a reach of 0.25 + 0.354 = 0.604, so a gap of 0.01. The tipped piece reaches 0.290 down
// and sits 0.005 lower than that. Changing a size means working out the offset again, or the pose
// no longer shows what its name says.
std::vector<Case> Cases() {
    return {
        {"a smaller box flat on a face, turned about the normal",
         Pose({0, 0, 0}),
         PIECE,
         Pose({0.03f, 0.34f, -0.02f}, {0, 1, 0}, 45),
         {0.1f, 0.1f, 0.1f},
         Expect::SamePoints,
         4},
        {"a box of the same size on a face, turned about the normal", Pose({0, 0, 0}), PIECE,
         Pose({0.05f, 0.49f, 0.0f}, {0, 1, 0}, 20), PIECE, Expect::SameDeepest, 4},
        {"a corner into a face", Pose({0, 0, 0}), PIECE,
         Turned(Pose({0.02f, 0.25f + 0.25f * std::sqrt(3.0f) - 0.01f, 0.01f}, {0, 0, 1}, 45), {1, 0, 0},
                CORNER_DOWN),
         PIECE, Expect::SamePoints, 1},
        {"two edges crossing", Pose({0, 0, 0}, {1, 0, 0}, 45), PIECE,
         Pose({0.03f, 2.0f * EDGE_UP - 0.01f, -0.04f}, {0, 0, 1}, 45), PIECE, Expect::SamePoints, 1},
        {"apart by a hair", Pose({0, 0, 0}), PIECE, Pose({0.1f, 0.51f, 0.0f}, {0, 1, 0}, 10), PIECE,
         Expect::Nothing, 0},
        {"side by side along an edge only", Pose({0, 0, 0}), PIECE,
         Pose({0.5f + 0.25f * std::sqrt(2.0f) - 0.25f + 0.01f, 0.0f, 0.0f}, {0, 1, 0}, 45), PIECE,
         Expect::Nothing, 0},
        {"sunk deep and turned", Pose({0, 0, 0}), PIECE, Pose({0.02f, 0.3f, 0.0f}, {0, 1, 0}, 10), PIECE,
         Expect::SameDeepest, 4},
        {"a piece tipped on the floor, one edge down",
         Pose({0, -0.5f, 0}),
         {60.0f, 0.5f, 60.0f},
         Pose({1.0f, 0.25f * (std::cos(btRadians(10)) + std::sin(btRadians(10))) - 0.005f, 2.0f}, {1, 0, 0},
              10),
         PIECE,
         Expect::SamePoints,
         2},
        {"a small tilted box on a larger one, the larger one's face meeting it",
         Pose({0, 0.34f, 0}, {1, 0, 0}, 5),
         {0.1f, 0.1f, 0.1f},
         Pose({0, 0, 0}),
         PIECE,
         Expect::SamePoints,
         4},
        {"a piece leaning against another, turned about two axes",
         Turned(Pose({0, 0, 0}, {0, 1, 0}, 30), {1, 0, 0}, 20), PIECE,
         Turned(Pose({0.47f, 0.05f, 0.02f}, {0, 0, 1}, 15), {0, 1, 0}, 5), PIECE, Expect::SameDeepest, 0},
        // Lying nearly flat, an edge-edge axis parts the boxes almost as well as the face (within
        // 3 %): the box must rest on its face on four points, not pivot on one edge point.
        {"a box resting on another, turned a few degrees and tilted by a hair, a's face meeting it",
         Pose({0, 0, 0}), PIECE, Turned(Pose({0.1f, 0.49f, 0.1f}, {0, 1, 0}, 5), {1, 0, 1}, 0.2f), PIECE,
         Expect::SamePoints, 4},
        {"a box resting on another, turned a few degrees and tilted by a hair, its own face meeting",
         Pose({0, 0, 0}), PIECE, Turned(Pose({0.1f, 0.49f, 0.2f}, {0, 1, 0}, 10), {1, 0, 1}, 0.2f), PIECE,
         Expect::SamePoints, 4},
    };
}

Collector Bullet(const Case& c) {
    btBoxShape boxA(c.ha);
    btBoxShape boxB(c.hb);
    btBoxBoxDetector detector(&boxA, &boxB);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = c.a;
    input.m_transformB = c.b;
    Collector out;
    detector.getClosestPoints(input, out, nullptr);
    return out;
}

// Overlap is negative, so the deepest contact is the smallest value: -0.01 wins over -0.004. An
// empty list gives 0.
btScalar Deepest(const std::vector<Contact>& contacts) {
    btScalar deepest = 0.0f;
    for (const Contact& contact : contacts) {
        deepest = btMin(deepest, contact.depth);
    }
    return deepest;
}

TEST(BoxContacts, MeetAsBulletsBoxBoxTestMeets) {
    constexpr btScalar CLOSE = 2e-4f;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Collector bullet = Bullet(c);
        Collector ours;
        const int written = engine::physics_detail::BoxBoxContacts(c.a, c.ha, c.b, c.hb, ours);
        EXPECT_EQ(written, static_cast<int>(ours.contacts.size()));
        if (c.points > 0) {
            ASSERT_EQ(static_cast<int>(bullet.contacts.size()), c.points)
                << "the pose is not the case it names";
        }
        if (c.expect == Expect::Nothing) {
            EXPECT_TRUE(bullet.contacts.empty());
            EXPECT_TRUE(ours.contacts.empty());
            // Without contacts there is no first normal to read below.
            continue;
        }
        ASSERT_FALSE(bullet.contacts.empty());
        ASSERT_FALSE(ours.contacts.empty());
        const btVector3 normal = bullet.contacts[0].normalOnB;
        for (const Contact& contact : ours.contacts) {
            // For unit vectors this allows an angle of about 0.26 degrees between the normals.
            EXPECT_GT(contact.normalOnB.dot(normal), 1.0f - 1e-5f);
            EXPECT_LT(contact.depth, 0.0f);
        }
        if (c.expect == Expect::SamePoints) {
            ASSERT_EQ(ours.contacts.size(), bullet.contacts.size());
            // The order of the points is free: each of ours needs some point of Bullet's within
            // 0.0002 in place and in depth.
            for (const Contact& contact : ours.contacts) {
                bool matched = false;
                for (const Contact& theirs : bullet.contacts) {
                    matched = matched || ((contact.pointOnB - theirs.pointOnB).length() < CLOSE &&
                                          btFabs(contact.depth - theirs.depth) < CLOSE);
                }
                EXPECT_TRUE(matched) << "point " << contact.pointOnB.x() << " " << contact.pointOnB.y() << " "
                                     << contact.pointOnB.z() << " depth " << contact.depth;
            }
        } else {
            // Which four points survive the cut may differ, so only their number and greatest
            // depth are compared; the minimum covers a pose where Bullet itself has fewer than
            // four.
            EXPECT_EQ(ours.contacts.size(), std::min<std::size_t>(4, bullet.contacts.size()));
            EXPECT_NEAR(Deepest(ours.contacts), Deepest(bullet.contacts), CLOSE);
        }
    }
}

// Whatever the pose, every point lies on b's surface or inside it (never outside b by more than
// rounding), and the point a digs in with lies that deep along the normal inside b.
TEST(BoxContacts, PointsLieOnBAndTheirDepthsReachA) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Collector ours;
        engine::physics_detail::BoxBoxContacts(c.a, c.ha, c.b, c.hb, ours);
        for (const Contact& contact : ours.contacts) {
            // In a box's own frame, lying inside it is one comparison per axis with the half
            // extent.
            const btVector3 inB = c.b.invXform(contact.pointOnB);
            // Depth is negative, so this steps from b's surface back along the normal to a's. For
            // the small flat box the normal is (0, -1, 0) and the point is at y = 0.24: 0.24 +
            // (-1)(-0.01) = 0.25, the top of a.
            const btVector3 onA = contact.pointOnB + contact.normalOnB * contact.depth;
            const btVector3 inA = c.a.invXform(onA);
            for (int k = 0; k < 3; ++k) {
                EXPECT_LE(btFabs(inB[k]), c.hb[k] + 1e-4f);
                EXPECT_LE(btFabs(inA[k]), c.ha[k] + 1e-4f);
            }
        }
    }
}

} // namespace
