/*
 * Turns a collider's local sizes and pose into a world-space shape, then answers bounds, overlap
 * and ray queries on that value. Overlap tests dispatch on the two shape types, and mixed pairs
 * share one routine with the sphere passed first. Box work projects centre offsets and directions
 * onto the box's axes, so those axes must be orthonormal. Nothing is kept between calls.
 */
#include "engine/physics/detail/ShapeMath.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// Added to each axis dot product, it widens the reach slightly: by at most about 1.5e-6 in a face
// test between boxes with half extents of 0.5.
constexpr float AXIS_EPSILON = 1e-6f;

bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    // Separating axes: the 3 + 3 face normals and the 9 edge cross products.
    const glm::vec3 d = b.centre - a.centre;
    glm::mat3 r;    // b's axes in a's frame
    glm::mat3 absR; // padded so that near-parallel edges do not make up a false axis
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + AXIS_EPSILON;
        }
    }
    const glm::vec3 t(glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2]));
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ra + eb[j]) {
            return false;
        }
    }
    // The axis a[i] x b[j] is not normalised: both sides of the comparison scale with its length,
    // so the result holds. Edges i of a and j of b are perpendicular to it and add nothing to ra
    // and rb.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(tl) > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

// Sums the squared excess beyond each face pair, which is the squared distance to the box's
// nearest point. With half extents 0.5, a centre at local (0.8, 0.9, 0) gives 0.09 + 0.16 = 0.25,
// so radius 0.6 overlaps. A centre inside gives 0.
bool SphereBoxOverlap(const WorldShape& sphere, const WorldShape& box) {
    const glm::vec3 d = sphere.centre - box.centre;
    float distanceSquared = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float local = glm::dot(d, box.axes[i]);
        const float excess = std::abs(local) - box.halfExtents[i];
        if (excess > 0.0f) {
            distanceSquared += excess * excess;
        }
    }
    return distanceSquared <= sphere.radius * sphere.radius;
}

} // namespace

// The rotation must be a unit quaternion, or the axes come out scaled or skewed.
WorldShape PlaceShape(ColliderShape type, const glm::vec3& halfExtents, float radius,
                      const PhysicsPose& pose) {
    WorldShape shape;
    shape.type = type;
    shape.centre = pose.position;
    shape.axes = glm::mat3_cast(pose.rotation);
    shape.halfExtents = halfExtents;
    shape.radius = radius;
    return shape;
}

Aabb BoundsOf(const WorldShape& shape) {
    glm::vec3 extent(shape.radius);
    if (shape.type == ColliderShape::Box) {
        for (int i = 0; i < 3; ++i) {
            // A unit cube turned 45 degrees about z reaches 0.707 * 0.5 twice, about 0.707, along
            // x.
            extent[i] = std::abs(shape.axes[0][i]) * shape.halfExtents.x +
                        std::abs(shape.axes[1][i]) * shape.halfExtents.y +
                        std::abs(shape.axes[2][i]) * shape.halfExtents.z;
        }
    }
    return {shape.centre - extent, shape.centre + extent};
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.type == ColliderShape::Sphere && b.type == ColliderShape::Sphere) {
        const float reach = a.radius + b.radius;
        const glm::vec3 d = a.centre - b.centre;
        return glm::dot(d, d) <= reach * reach;
    }
    if (a.type == ColliderShape::Sphere) {
        return SphereBoxOverlap(a, b);
    }
    if (b.type == ColliderShape::Sphere) {
        return SphereBoxOverlap(b, a);
    }
    return BoxesOverlap(a, b);
}

std::optional<RayShapeHit> RayCastShape(const WorldShape& shape, const glm::vec3& origin,
                                        const glm::vec3& direction, float maxDistance) {
    if (shape.type == ColliderShape::Sphere) {
        const glm::vec3 m = origin - shape.centre;
        const float c = glm::dot(m, m) - shape.radius * shape.radius;
        // Must precede the b test: a ray starting inside may already point away from the centre.
        if (c <= 0.0f) {
            return RayShapeHit{0.0f, -direction};
        }
        const float b = glm::dot(m, direction);
        if (b > 0.0f) {
            return std::nullopt;
        }
        const float discriminant = b * b - c;
        if (discriminant < 0.0f) {
            return std::nullopt;
        }
        // The smaller root is the entry point. From 5 units away, straight at a sphere of radius
        // 1: c = 24, b = -5, the discriminant is 1 and t = 4.
        const float t = -b - std::sqrt(discriminant);
        if (t > maxDistance) {
            return std::nullopt;
        }
        return RayShapeHit{t, glm::normalize(origin + direction * t - shape.centre)};
    }
    // Slabs in the box's own frame.
    const glm::vec3 d = origin - shape.centre;
    float tNear = 0.0f;
    // Starting at maxDistance makes the tNear > tFar check also reject boxes entered beyond the
    // range.
    float tFar = maxDistance;
    int nearAxis = -1;
    float nearSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(d, shape.axes[i]);
        const float v = glm::dot(direction, shape.axes[i]);
        const float e = shape.halfExtents[i];
        // A ray parallel to this slab never crosses its faces, so it either misses or leaves the
        // interval unchanged; dividing by v would break down.
        if (std::abs(v) < 1e-12f) {
            if (std::abs(o) > e) {
                return std::nullopt;
            }
            continue;
        }
        float t0 = (-e - o) / v;
        float t1 = (e - o) / v;
        float sign = -1.0f; // entering through the negative face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        // Slabs entered at or before the origin leave nearAxis alone, so a start exactly on a face
        // can count as inside.
        if (t0 > tNear) {
            tNear = t0;
            nearAxis = i;
            nearSign = sign;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) {
            return std::nullopt;
        }
    }
    if (nearAxis < 0) {
        return RayShapeHit{0.0f, -direction}; // the origin is inside the box
    }
    return RayShapeHit{tNear, shape.axes[nearAxis] * nearSign};
}

} // namespace engine::physics_detail
