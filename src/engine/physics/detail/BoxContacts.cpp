// Contacts of two turned boxes. See BoxContacts.h.
#include "engine/physics/detail/BoxContacts.h"

#include <array>

namespace engine::physics_detail {

namespace {

// Added to |cos| of every pair of axes, so that the sums of reaches stay safe for edges that are
// nearly parallel (whose cross product is no axis at all).
constexpr btScalar PARALLEL_SLACK = 1e-5f;
// An edge-edge axis is taken over the best face axis only when it separates the boxes this much
// better: boxes lying nearly face to face should meet over their faces, not at a single point.
constexpr btScalar EDGE_PREFERENCE = 1.05f;
// Cross products of edges shorter than this (sines of the angle between them) are skipped.
constexpr btScalar SHORTEST_EDGE_AXIS = 1e-4f;

enum class AxisKind { FaceOfA, FaceOfB, Edges };

struct BestAxis {
    btScalar separation = -BT_LARGE_FLOAT; // negative: how deep the boxes overlap along it
    AxisKind kind = AxisKind::FaceOfA;
    int i = 0;        // a's axis (face of a, or a's edge)
    int j = 0;        // b's axis (face of b, or b's edge)
    btVector3 normal; // from a towards b, in the world
};

// A point of the clipped face: its place on the reference face's two axes and its height over
// that face (negative below it).
struct FacePoint {
    btScalar u = 0.0f;
    btScalar v = 0.0f;
    btScalar height = 0.0f;
};

constexpr int MAX_CLIPPED = 8;

struct Polygon {
    std::array<FacePoint, MAX_CLIPPED + 1> points{};
    int count = 0;
};

// Keeps the part of `in` where `coordinate` (0: u, 1: v) times `side` is at most `limit`.
Polygon Clip(const Polygon& in, int coordinate, btScalar side, btScalar limit) {
    Polygon out;
    const auto value = [coordinate, side](const FacePoint& p) {
        return side * (coordinate == 0 ? p.u : p.v);
    };
    for (int k = 0; k < in.count; ++k) {
        const FacePoint& from = in.points[k];
        const FacePoint& to = in.points[(k + 1) % in.count];
        const btScalar fromOver = value(from) - limit;
        const btScalar toOver = value(to) - limit;
        if (fromOver <= 0.0f && out.count <= MAX_CLIPPED) {
            out.points[out.count++] = from;
        }
        if ((fromOver < 0.0f && toOver > 0.0f) || (fromOver > 0.0f && toOver < 0.0f)) {
            const btScalar f = fromOver / (fromOver - toOver);
            if (out.count <= MAX_CLIPPED) {
                out.points[out.count++] = {from.u + (to.u - from.u) * f, from.v + (to.v - from.v) * f,
                                           from.height + (to.height - from.height) * f};
            }
        }
    }
    return out;
}

btScalar Area2(const FacePoint& a, const FacePoint& b, const FacePoint& c) {
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

// Four of `points` that hold the patch up: the deepest, the one furthest from it, and the two that
// span the most area on either side of the line through those two. Indices into `points`.
int PickFour(const FacePoint* points, int count, std::array<int, 4>& picked) {
    int first = 0;
    for (int k = 1; k < count; ++k) {
        if (points[k].height < points[first].height) {
            first = k;
        }
    }
    int second = first == 0 ? 1 : 0;
    btScalar furthest = -1.0f;
    for (int k = 0; k < count; ++k) {
        const btScalar du = points[k].u - points[first].u;
        const btScalar dv = points[k].v - points[first].v;
        if (k != first && du * du + dv * dv > furthest) {
            furthest = du * du + dv * dv;
            second = k;
        }
    }
    int third = -1;
    int fourth = -1;
    btScalar most = 0.0f;
    btScalar least = 0.0f;
    for (int k = 0; k < count; ++k) {
        if (k == first || k == second) {
            continue;
        }
        const btScalar area = Area2(points[first], points[second], points[k]);
        if (area > most) {
            most = area;
            third = k;
        }
        if (area < least) {
            least = area;
            fourth = k;
        }
    }
    int n = 0;
    picked[n++] = first;
    picked[n++] = second;
    if (third >= 0) {
        picked[n++] = third;
    }
    if (fourth >= 0) {
        picked[n++] = fourth;
    }
    return n;
}

// The separating-axis test: false when an axis parts the boxes, else the axis of least overlap.
bool FindAxis(const btTransform& ta, const btVector3& ha, const btTransform& tb, const btVector3& hb,
              BestAxis& best) {
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    const btMatrix3x3 r = ra.transposeTimes(rb); // r[i][j]: a's axis i against b's axis j
    btScalar q[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            q[i][j] = btFabs(r[i][j]) + PARALLEL_SLACK;
        }
    }
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    const btVector3 t = d * ra; // b's centre in a's frame
    for (int i = 0; i < 3; ++i) {
        const btScalar separation =
            btFabs(t[i]) - (ha[i] + hb[0] * q[i][0] + hb[1] * q[i][1] + hb[2] * q[i][2]);
        if (separation > 0.0f) {
            return false;
        }
        if (separation > best.separation) {
            best = {separation, AxisKind::FaceOfA, i, 0, ra.getColumn(i) * (t[i] < 0.0f ? -1.0f : 1.0f)};
        }
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        const btScalar separation =
            btFabs(along) - (hb[j] + ha[0] * q[0][j] + ha[1] * q[1][j] + ha[2] * q[2][j]);
        if (separation > 0.0f) {
            return false;
        }
        if (separation > best.separation) {
            best = {separation, AxisKind::FaceOfB, 0, j, rb.getColumn(j) * (along < 0.0f ? -1.0f : 1.0f)};
        }
    }
    const btScalar bestFace = best.separation;
    // The nine crossings of a's edges with b's, edge i of a with edge j of b.
    for (int edges = 0; edges < 9; ++edges) {
        const int i = edges / 3;
        const int j = edges % 3;
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        const int j1 = (j + 1) % 3;
        const int j2 = (j + 2) % 3;
        // a's axis i crossed with b's axis j, in a's frame: (.., -r[i2][j], r[i1][j]) on i1, i2.
        const btScalar n1 = -r[i2][j];
        const btScalar n2 = r[i1][j];
        const btScalar length = btSqrt(n1 * n1 + n2 * n2);
        if (length < SHORTEST_EDGE_AXIS) {
            continue;
        }
        const btScalar along = t[i1] * n1 + t[i2] * n2;
        const btScalar reach = ha[i1] * q[i2][j] + ha[i2] * q[i1][j] + hb[j1] * q[i][j2] + hb[j2] * q[i][j1];
        const btScalar separation = (btFabs(along) - reach) / length;
        if (separation > 0.0f) {
            return false;
        }
        if (separation * EDGE_PREFERENCE > bestFace && separation > best.separation) {
            btVector3 inA(0.0f, 0.0f, 0.0f);
            inA[i1] = n1 / length;
            inA[i2] = n2 / length;
            best = {separation, AxisKind::Edges, i, j, (ra * inA) * (along < 0.0f ? -1.0f : 1.0f)};
        }
    }
    return true;
}

// The point of the edge of a box along `axis` that lies furthest towards `towards`.
btVector3 SupportEdge(const btTransform& t, const btVector3& h, int axis, const btVector3& towards) {
    btVector3 p = t.getOrigin();
    for (int k = 0; k < 3; ++k) {
        if (k != axis) {
            const btVector3 column = t.getBasis().getColumn(k);
            p += column * (column.dot(towards) > 0.0f ? h[k] : -h[k]);
        }
    }
    return p;
}

int EdgeContact(const btTransform& ta, const btVector3& ha, const btTransform& tb, const btVector3& hb,
                const BestAxis& axis, btDiscreteCollisionDetectorInterface::Result& out) {
    const btVector3 pa = SupportEdge(ta, ha, axis.i, axis.normal);
    const btVector3 pb = SupportEdge(tb, hb, axis.j, -axis.normal);
    const btVector3 ea = ta.getBasis().getColumn(axis.i);
    const btVector3 eb = tb.getBasis().getColumn(axis.j);
    // The closest points of the two edges' lines, each kept on its edge.
    const btVector3 w = pa - pb;
    const btScalar c = ea.dot(eb);
    const btScalar denominator = 1.0f - c * c; // the edges are not parallel: the axis was long enough
    const btScalar alongA = ea.dot(w);
    const btScalar alongB = eb.dot(w);
    const btScalar sb = btClamped((alongB - c * alongA) / denominator, -hb[axis.j], hb[axis.j]);
    out.addContactPoint(-axis.normal, pb + eb * sb, axis.separation);
    return 1;
}

int FaceContacts(const btTransform& ta, const btVector3& ha, const btTransform& tb, const btVector3& hb,
                 const BestAxis& axis, btDiscreteCollisionDetectorInterface::Result& out) {
    const bool referenceIsA = axis.kind == AxisKind::FaceOfA;
    const btTransform& reference = referenceIsA ? ta : tb;
    const btTransform& incident = referenceIsA ? tb : ta;
    const btVector3& hr = referenceIsA ? ha : hb;
    const btVector3& hi = referenceIsA ? hb : ha;
    const int k = referenceIsA ? axis.i : axis.j;
    // The reference face's normal points out of it, towards the other box.
    const btVector3 n = referenceIsA ? axis.normal : -axis.normal;
    const int k1 = (k + 1) % 3;
    const int k2 = (k + 2) % 3;
    const btVector3 u = reference.getBasis().getColumn(k1);
    const btVector3 v = reference.getBasis().getColumn(k2);
    const btVector3 faceCentre = reference.getOrigin() + n * hr[k];

    // The incident face: the other box's face turned most against the normal.
    const btMatrix3x3& ri = incident.getBasis();
    int m = 0;
    for (int c = 1; c < 3; ++c) {
        if (btFabs(ri.getColumn(c).dot(n)) > btFabs(ri.getColumn(m).dot(n))) {
            m = c;
        }
    }
    const btVector3 outward = ri.getColumn(m) * (ri.getColumn(m).dot(n) > 0.0f ? -1.0f : 1.0f);
    const btVector3 incidentCentre = incident.getOrigin() + outward * hi[m];
    const btVector3 e1 = ri.getColumn((m + 1) % 3) * hi[(m + 1) % 3];
    const btVector3 e2 = ri.getColumn((m + 2) % 3) * hi[(m + 2) % 3];
    const btVector3 corners[4] = {incidentCentre + e1 + e2, incidentCentre - e1 + e2,
                                  incidentCentre - e1 - e2, incidentCentre + e1 - e2};
    Polygon polygon;
    for (const btVector3& corner : corners) {
        const btVector3 rel = corner - faceCentre;
        polygon.points[polygon.count++] = {rel.dot(u), rel.dot(v), rel.dot(n)};
    }
    polygon = Clip(polygon, 0, 1.0f, hr[k1]);
    polygon = Clip(polygon, 0, -1.0f, hr[k1]);
    polygon = Clip(polygon, 1, 1.0f, hr[k2]);
    polygon = Clip(polygon, 1, -1.0f, hr[k2]);

    std::array<FacePoint, MAX_CLIPPED + 1> inside{};
    int count = 0;
    for (int p = 0; p < polygon.count; ++p) {
        if (polygon.points[p].height <= 0.0f) {
            inside[count++] = polygon.points[p];
        }
    }
    std::array<int, 4> picked{0, 1, 2, 3};
    const int written = count > 4 ? PickFour(inside.data(), count, picked) : count;
    for (int p = 0; p < written; ++p) {
        const FacePoint& point = inside[picked[p]];
        const btVector3 onReference = faceCentre + u * point.u + v * point.v;
        // On b: the incident point when b is the incident box, else its foot on b's face.
        const btVector3 onB = referenceIsA ? onReference + n * point.height : onReference;
        out.addContactPoint(-axis.normal, onB, point.height);
    }
    return written;
}

} // namespace

int BoxBoxContacts(const btTransform& ta, const btVector3& ha, const btTransform& tb, const btVector3& hb,
                   btDiscreteCollisionDetectorInterface::Result& out) {
    BestAxis axis;
    if (!FindAxis(ta, ha, tb, hb, axis)) {
        return 0;
    }
    if (axis.kind == AxisKind::Edges) {
        return EdgeContact(ta, ha, tb, hb, axis, out);
    }
    return FaceContacts(ta, ha, tb, hb, axis, out);
}

} // namespace engine::physics_detail
