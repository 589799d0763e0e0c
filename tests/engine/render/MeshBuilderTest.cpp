/*
 * Builds meshes from parts and checks the geometry that comes out, mostly by measuring it rather
 * than comparing it with stored vertices. Each part is placed with an uneven transform behind a
 * first box, then its indices, normals, winding and shading are examined in placed space or back
 * in its own space. Further tests cover profile corners, the splitting into sub-meshes, reuse of a
 * builder after Build, refused arguments and the frame made from a direction. Build is the step
 * that hands over the mesh and leaves the builder empty, so all parts of a mesh must be added
 * before it.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshChecks.h"

namespace {

using engine::MeshBuilder;

const glm::vec4 WHITE{1.0f};

// Turned, moved and stretched unevenly, so that a normal not carried by the inverse transpose
// leans visibly off its surface.
glm::mat4 Placement() {
    // The calls multiply on the right, so a point is stretched first, then turned, then moved. The
    // stretch has the positive determinant 1 x 0.4 x 2 = 0.8, so the placement itself never
    // reverses a winding.
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {3.0f, -1.0f, 2.0f}), 0.7f,
                                  glm::normalize(glm::vec3(1.0f, 2.0f, 0.5f))),
                      {1.0f, 0.4f, 2.0f});
}

// Flat asks that each vertex normal equal the normal of its triangle; Rounded asks that the
// normals lean off some of the triangles, within a limit.
enum class Shading { Flat, Rounded };

// One row of the parts test: add puts the part into a builder under a given placement, and inside
// gives the point its normals are measured against.
struct PartCase {
    std::string name;
    std::function<void(MeshBuilder&, const glm::mat4&)> add;
    // A point inside the part, in its own space, that the surface near `p` faces away from.
    std::function<glm::vec3(const glm::vec3& p)> inside;
    Shading shading;
};

std::vector<PartCase> Parts() {
    // Serves the convex parts centred on their own origin, where one point does for the whole
    // surface.
    const auto centre = [](const glm::vec3&) { return glm::vec3(0.0f); };
    return {
        {"quad",
         [](MeshBuilder& b, const glm::mat4& m) {
             // Quad takes corners and no matrix, so they are placed here first. In this order the
             // edges run along +x and then -z, whose cross product is +y, and so the point below
             // the quad counts as its inside.
             auto at = [&](float x, float z) { return glm::vec3(m * glm::vec4(x, 0.0f, z, 1.0f)); };
             b.Quad(at(-0.5f, 0.5f), at(0.5f, 0.5f), at(0.5f, -0.5f), at(-0.5f, -0.5f), WHITE);
         },
         [](const glm::vec3& p) { return glm::vec3(p.x, -1.0f, p.z); }, Shading::Flat},
        {"box", [](MeshBuilder& b, const glm::mat4& m) { b.Box(m, WHITE); }, centre, Shading::Flat},
        {"sphere", [](MeshBuilder& b, const glm::mat4& m) { b.Sphere(m, 0.5f, 16, 10, WHITE); }, centre,
         Shading::Rounded},
        {"cylinder", [](MeshBuilder& b, const glm::mat4& m) { b.Cylinder(m, 0.5f, 1.0f, 16, WHITE); }, centre,
         Shading::Rounded},
        {"cone", [](MeshBuilder& b, const glm::mat4& m) { b.Cone(m, 0.4f, 1.0f, 16, WHITE); },
         [](const glm::vec3&) { return glm::vec3(0.0f, 0.3f, 0.0f); }, Shading::Rounded},
        {"flat lathe, round about its axis",
         [](MeshBuilder& b, const glm::mat4& m) {
             // Profile points are radius and height. The first and last have radius 0, which
             // closes the part at its axis. The final false keeps the corners between bands, yet
             // the normals still turn about the axis, so the part is judged as Rounded.
             b.Lathe(m, {{0.0f, -0.4f}, {0.5f, -0.4f}, {0.34f, 0.22f}, {0.0f, 0.22f}}, 16, WHITE, false);
         },
         [](const glm::vec3&) { return glm::vec3(0.0f, -0.1f, 0.0f); }, Shading::Rounded},
        {"torus", [](MeshBuilder& b, const glm::mat4& m) { b.Torus(m, 0.4f, 0.1f, 24, 12, WHITE); },
         // The nearest point of the ring the tube runs round.
         [](const glm::vec3& p) { return 0.4f * glm::normalize(glm::vec3(p.x, 0.0f, p.z)); },
         Shading::Rounded},
    };
}

// Every shape, added after another part and placed unevenly, winds with its normals, faces away
// from its inside, refers only to its own vertices and is shaded as it says.
TEST(MeshBuilder, PartsWindWithNormalsThatFaceOutAndAreShadedAsSaid) {
    for (const PartCase& part : Parts()) {
        SCOPED_TRACE(part.name);
        MeshBuilder b;
        // A part added to an empty builder would pass even if its indices were not shifted past
        // earlier vertices, so a box goes in first.
        b.Box(MeshBuilder::At({-20.0f, 0.0f, 0.0f}), WHITE);
        // The box has six faces with four vertices and two triangles each: 24 vertices and 36
        // indices. The part's own data starts right after them.
        const std::uint32_t firstVertex = 24;
        const std::size_t firstIndex = 36;
        const glm::mat4 m = Placement();
        part.add(b, m);
        const auto mesh = b.Build(part.name);
        ASSERT_GT(mesh->GetIndices().size(), firstIndex);

        for (std::size_t i = firstIndex; i < mesh->GetIndices().size(); ++i) {
            ASSERT_GE(mesh->GetIndices()[i], firstVertex) << "index " << i << " uses the box's vertices";
        }
        const glm::mat4 local = glm::inverse(m);
        int inward = 0;
        for (std::size_t i = firstVertex; i < mesh->GetVertices().size(); ++i) {
            const engine::MeshVertex& v = mesh->GetVertices()[i];
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            // The vertex goes back to the part's space to choose the inside point, which is then
            // placed again, so that the normal is compared with an outward line in the same space
            // as itself.
            const glm::vec3 inside =
                glm::vec3(m * glm::vec4(part.inside(glm::vec3(local * glm::vec4(v.position, 1.0f))), 1.0f));
            if (glm::dot(v.normal, v.position - inside) <= 0.0f) {
                ++inward;
            }
        }
        EXPECT_EQ(inward, 0) << "normals facing in";
        EXPECT_EQ(testing_support::FacesWoundAgainstTheirNormals(*mesh, firstIndex), 0);

        // Shading is judged in the part's own space, where the placement's stretch is undone: a
        // normal carried by the inverse transpose comes back onto its surface there.
        const glm::mat3 toLocalNormal = glm::transpose(glm::mat3(m));
        // Holds the smallest cosine between a triangle's normal and its vertex normals. It starts
        // at 1, the most two unit vectors can give.
        float leastAgreement = 1.0f;
        for (std::size_t t = firstIndex; t < mesh->GetIndices().size(); t += 3) {
            glm::vec3 p[3];
            glm::vec3 n[3];
            for (int k = 0; k < 3; ++k) {
                const engine::MeshVertex& v = mesh->GetVertices()[mesh->GetIndices()[t + k]];
                p[k] = glm::vec3(local * glm::vec4(v.position, 1.0f));
                n[k] = glm::normalize(toLocalNormal * v.normal);
            }
            const glm::vec3 cross = glm::cross(p[1] - p[0], p[2] - p[0]);
            // A triangle that collapses at an axis has no direction, and normalising its zero
            // cross product would put NaN into the comparison.
            if (glm::length(cross) < 1e-7f) {
                continue;
            }
            for (const glm::vec3& vn : n) {
                leastAgreement = std::min(leastAgreement, glm::dot(glm::normalize(cross), vn));
            }
        }
        // 0.9999 is the cosine of about 0.8 degrees, which leaves room for rounding only. For the
        // torus, 12 sides step by 30 degrees, so a normal leans about 15 off its facet; the cosine
        // 0.966 stays above 0.94, which is about 20 degrees.
        if (part.shading == Shading::Flat) {
            EXPECT_GT(leastAgreement, 0.9999f) << "a flat face's vertices carry its face normal";
        } else {
            // Rounded normals lean off each facet by about half a step (under 20 degrees here).
            EXPECT_GT(leastAgreement, 0.94f);
            // Only the smallest value has to drop below the limit, so flat discs within a rounded
            // part, such as the bottom of the lathe, do no harm.
            EXPECT_LT(leastAgreement, 0.9999f) << "rounded, not faceted";
        }
    }
}

// Where two bands of a profile meet, a smooth lathe gives both sides one normal and a flat lathe
// keeps the corner: the ring at the profile's middle point gets two normals.
TEST(MeshBuilder, ASmoothLatheSharesNormalsAtItsCornersAndAFlatOneKeepsThem) {
    // Radius and height of each point: the profile widens from 0.3 to 0.5 and narrows again
    // symmetrically, so the two slopes at the middle cancel when they are averaged.
    const std::vector<glm::vec2> profile = {{0.3f, -0.5f}, {0.5f, 0.0f}, {0.3f, 0.5f}};
    for (const bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "smooth" : "flat");
        MeshBuilder b;
        b.Lathe(glm::mat4(1.0f), profile, 8, WHITE, smooth);
        const auto mesh = b.Build("lathe");
        // The vertex on the +x axis at the middle ring, from the band below and the band above.
        std::vector<glm::vec3> normals;
        for (const auto& v : mesh->GetVertices()) {
            if (glm::length(v.position - glm::vec3(0.5f, 0.0f, 0.0f)) < 1e-5f) {
                normals.push_back(v.normal);
            }
        }
        // Without this check the loop below would pass on an empty list, for instance if no vertex
        // lay on the +x axis.
        ASSERT_GE(normals.size(), 2u);
        for (const auto& n : normals) {
            if (smooth) {
                EXPECT_NEAR(glm::dot(n, glm::vec3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-5f) << "straight out";
            } else {
                // A band runs 0.2 in radius over 0.5 in height, so its unit normal has a y of 0.2
                // / sqrt(0.29) = 0.3714. It points down on the lower band and up on the upper one,
                // hence the absolute value.
                EXPECT_NEAR(std::abs(n.y), 0.3714f, 1e-3f) << "along the band's own slope";
            }
        }
    }
}

// One row of the splitting test; expected lists the first index and the index count of each
// sub-mesh in order.
struct SubMeshCase {
    std::string name;
    int quads;
    std::set<int> endAfter; // EndSubMesh after these quads (1-based)
    std::vector<engine::SubMesh> expected;
};

TEST(MeshBuilder, SubMeshesSplitWhereTheyEndAndTheRestMakesTheLast) {
    // A quad adds six indices. Three quads ended after the first give 6 and then 12 starting at 6.
    // When the end comes after the last quad nothing remains, so Build must not add an empty third
    // range.
    const std::vector<SubMeshCase> cases = {
        {"never ended: one of everything", 3, {}, {{0, 18}}},
        {"ended once: the rest makes a second", 3, {1}, {{0, 6}, {6, 12}}},
        {"ended after the last: no empty one", 2, {1, 2}, {{0, 6}, {6, 6}}},
    };
    for (const SubMeshCase& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        for (int q = 1; q <= c.quads; ++q) {
            // The quads lie on top of one another, since only the index counts matter here.
            b.Quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, WHITE);
            if (c.endAfter.contains(q)) {
                b.EndSubMesh();
            }
        }
        const auto mesh = b.Build(c.name);
        ASSERT_EQ(mesh->GetSubMeshes().size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(mesh->GetSubMeshes()[i].firstIndex, c.expected[i].firstIndex) << i;
            EXPECT_EQ(mesh->GetSubMeshes()[i].indexCount, c.expected[i].indexCount) << i;
        }
    }
}

TEST(MeshBuilder, IsEmptyAfterBuildingAndBuildsTheNextMeshAfresh) {
    MeshBuilder b;
    b.Quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, WHITE);
    b.EndSubMesh();
    b.Quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, WHITE);
    const auto first = b.Build("first");
    // The second mesh has the same number of quads but twice the size, so vertices left behind
    // would show as 16 instead of 8, and sub-meshes left behind as more than two.
    b.Quad({0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, WHITE);
    b.EndSubMesh();
    b.Quad({0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, WHITE);
    const auto second = b.Build("second");
    EXPECT_EQ(first->GetVertices().size(), 8u);
    EXPECT_EQ(second->GetVertices().size(), 8u);
    ASSERT_EQ(second->GetIndices().size(), 12u);
    ASSERT_EQ(second->GetSubMeshes().size(), 2u) << "the first mesh's sub-meshes are not carried over";
    EXPECT_EQ(second->GetSubMeshes()[0].firstIndex, 0u) << "sub-meshes count from the new mesh's start";
    EXPECT_EQ(second->GetSubMeshes()[0].indexCount, 6u);
    EXPECT_EQ(second->GetSubMeshes()[1].firstIndex, 6u);
    // Exact comparison works because 0 and 2 have exact float values; the z size is 0 since the
    // quads lie in one plane.
    EXPECT_EQ(second->GetBounds().Size(), glm::vec3(2.0f, 2.0f, 0.0f));
}

TEST(MeshBuilder, RefusesTooFewStepsAndBadIndices) {
    // The primitive cases throw while the part is being added. The last one names vertex 3 when
    // only 0 to 2 exist, and its lambda includes Build so that the refusal may come from either
    // call.
    const std::vector<std::pair<std::string, std::function<void(MeshBuilder&)>>> cases = {
        {"lathe of 2 segments",
         [](MeshBuilder& b) {
             b.Lathe(glm::mat4(1.0f), {{0, 0}, {1, 1}}, 2, WHITE);
         }},
        {"cylinder of 0 segments", [](MeshBuilder& b) { b.Cylinder(glm::mat4(1.0f), 1, 1, 0, WHITE); }},
        {"sphere of 1 ring", [](MeshBuilder& b) { b.Sphere(glm::mat4(1.0f), 1, 8, 1, WHITE); }},
        {"torus of 2 sides", [](MeshBuilder& b) { b.Torus(glm::mat4(1.0f), 1, 0.1f, 8, 2, WHITE); }},
        {"torus of 2 segments", [](MeshBuilder& b) { b.Torus(glm::mat4(1.0f), 1, 0.1f, 2, 8, WHITE); }},
        {"an index past the vertices",
         [](MeshBuilder& b) {
             b.Vertex({0, 0, 0}, {0, 0, 1}, WHITE);
             b.Vertex({1, 0, 0}, {0, 0, 1}, WHITE);
             b.Vertex({0, 1, 0}, {0, 0, 1}, WHITE);
             b.Triangle(0, 1, 3);
             (void)b.Build("bad");
         }},
    };
    for (const auto& [name, act] : cases) {
        SCOPED_TRACE(name);
        // Each case gets its own builder, so whatever a refused call leaves behind cannot affect
        // the next one.
        MeshBuilder b;
        EXPECT_THROW(act(b), std::invalid_argument);
    }
}

TEST(MeshBuilder, AlongTurnsUpToTheDirectionWithoutMirroring) {
    // Straight up and down take the other helper axis; a mirrored frame would turn parts inside out.
    const std::vector<glm::vec3> directions = {{0, 1, 0},    {0, -1, 0}, {1, 0, 0},
                                               {0.3f, 1, 0}, {0, 0, -2}, {0.05f, -3, 0.02f}};
    // The directions include lengths other than 1, such as (0, 0, -2), so Along has to normalise
    // them itself for the frame to stay unscaled.
    for (const glm::vec3& d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        const glm::vec3 position{1.0f, 2.0f, 3.0f};
        const glm::mat4 m = MeshBuilder::Along(position, d);
        // With w = 0 the translation drops out, leaving only where the frame sends its up axis.
        const glm::vec3 up = glm::vec3(m * glm::vec4(0, 1, 0, 0));
        EXPECT_NEAR(glm::length(up - glm::normalize(d)), 0.0f, 1e-5f);
        EXPECT_EQ(glm::vec3(m[3]), position);
        const glm::mat3 turn(m);
        // Perpendicular unit columns alone would also admit a mirror, whose determinant is -1;
        // only +1 proves a pure turn.
        EXPECT_NEAR(glm::determinant(turn), 1.0f, 1e-5f);
        // Each entry is the dot product of two columns, so the identity means that the columns
        // have unit length and stand at right angles.
        const glm::mat3 shouldBeIdentity = glm::transpose(turn) * turn;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                EXPECT_NEAR(shouldBeIdentity[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
            }
        }
    }
}

} // namespace
