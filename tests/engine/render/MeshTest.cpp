/*
 * Checks the ready-made meshes, the named properties of a material and the blending of a gradient,
 * each by building a small object and reading it back. Mesh tests look at sizes, outward normals,
 * the closed and box marks, and the index data the constructor refuses. Material tests read a
 * property before and after setting it, so the fallback for a missing name is covered too. The
 * gradient test samples between the keys and beyond both ends.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"

namespace {

// Every face normal of a closed convex shape points away from its centre.
void ExpectOutwardNormals(const engine::Mesh& mesh) {
    const auto& v = mesh.GetVertices();
    // The middle of the bounds stands in for the shape's centre, which works for these symmetric
    // convex meshes but would not for a ring or a hollow form.
    const glm::vec3 center = mesh.GetBounds().Center();
    int inward = 0;
    for (const auto& vertex : v) {
        // The small margin lets a normal at right angles to the line from the centre pass despite
        // rounding.
        if (glm::dot(vertex.normal, vertex.position - center) < -1e-4f) {
            ++inward;
        }
    }
    EXPECT_EQ(inward, 0) << mesh.GetName();
}

TEST(Mesh, BoxAndSphereAreClosedAndFaceOutwards) {
    const auto box = engine::meshes::MakeBox({2.0f, 1.0f, 4.0f});
    // Six faces of two triangles with three indices each make 36.
    EXPECT_EQ(box->GetIndices().size(), 36u);
    EXPECT_EQ(box->GetBounds().Size(), glm::vec3(2.0f, 1.0f, 4.0f));
    ExpectOutwardNormals(*box);
    EXPECT_TRUE(box->IsClosed()) << "its back faces may be skipped";
    EXPECT_FALSE(engine::meshes::MakePlane()->IsClosed());
    const auto sphere = engine::meshes::MakeSphere(0.5f);
    EXPECT_NEAR(sphere->GetBounds().Size().x, 1.0f, 1e-4);
    ExpectOutwardNormals(*sphere);
    ExpectOutwardNormals(*engine::meshes::MakeCylinder());
}

TEST(Mesh, BadIndicesAreRefused) {
    // Three vertices allow the indices 0 to 2, and each refused mesh breaks one rule: two indices
    // make no whole triangle, index 3 is past the end, and a sub-mesh of six indices overruns a
    // list of three.
    std::vector<engine::MeshVertex> three(3);
    EXPECT_THROW(engine::Mesh("bad", three, {0, 1}), std::invalid_argument);
    EXPECT_THROW(engine::Mesh("bad", three, {0, 1, 3}), std::invalid_argument);
    EXPECT_THROW(engine::Mesh("bad", three, {0, 1, 2}, {{0, 6}}), std::invalid_argument);
    EXPECT_NO_THROW(engine::Mesh("good", three, {0, 1, 2}));
}

TEST(Material, NamedColoursAndTheMainOne) {
    engine::Material lit("stone", engine::MaterialShader::Lit, {0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(lit.GetColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FALSE(lit.HasColor("_FogColor"));
    EXPECT_EQ(lit.GetColor("_FogColor"), glm::vec4(1.0f)) << "a missing property reads white";
    lit.SetColor("_FogColor", {0, 0, 1, 1});
    EXPECT_EQ(lit.GetColor("_FogColor"), glm::vec4(0, 0, 1, 1));
    EXPECT_FALSE(lit.IsTransparent());
    // For a lit material the alpha of the main colour decides: 0.5 turns it transparent.
    lit.SetColor({1, 1, 1, 0.5f});
    EXPECT_TRUE(lit.IsTransparent());

    engine::Material fog("fog", engine::MaterialShader::FogPlane, {1, 0, 0, 1});
    // The colour given to the constructor lands under the fog name for this shader, and
    // GetMainColor reads that same entry.
    EXPECT_EQ(fog.GetColor(engine::Material::FOG_COLOR), glm::vec4(1, 0, 0, 1));
    fog.SetColor(engine::Material::FOG_COLOR, {0, 1, 0, 1});
    EXPECT_EQ(fog.GetMainColor(), glm::vec4(0, 1, 0, 1));
    // The alpha is still 1 here, so it is the shader and not the colour that makes fog
    // transparent.
    EXPECT_TRUE(fog.IsTransparent());
}

TEST(Material, LookNumbersStartAtTheirDefaultsAndCanBeSet) {
    engine::Material gold("gold", engine::MaterialShader::Lit, {1.0f, 0.76f, 0.33f, 1.0f});
    EXPECT_FLOAT_EQ(gold.GetFloat(engine::Material::METALLIC), 0.0f);
    EXPECT_FLOAT_EQ(gold.GetFloat(engine::Material::GLOSSINESS), engine::Material::DEFAULT_GLOSSINESS);
    EXPECT_FLOAT_EQ(gold.GetFloat("_ShadeVariation"), engine::Material::DEFAULT_SHADE_VARIATION);
    EXPECT_FLOAT_EQ(gold.GetFloat("_EdgeDarkening"), engine::Material::DEFAULT_EDGE_DARKENING);
    gold.SetFloat("_Metallic", 1.0f);
    gold.SetFloat("_Glossiness", 0.75f);
    EXPECT_FLOAT_EQ(gold.GetFloat("_Metallic"), 1.0f);
    EXPECT_FLOAT_EQ(gold.GetFloat("_Glossiness"), 0.75f);
    EXPECT_FALSE(gold.HasFloat("_Wobble"));
    EXPECT_FLOAT_EQ(gold.GetFloat("_Wobble"), 0.0f) << "a missing number reads 0";
    gold.SetFloat("_Wobble", 2.0f);
    EXPECT_TRUE(gold.HasFloat("_Wobble"));
    // The copy is taken after the changes, so it must carry the set values and not the defaults.
    const engine::Material copy(gold);
    EXPECT_FLOAT_EQ(copy.GetFloat("_Metallic"), 1.0f) << "a copy keeps its looks";
}

TEST(Mesh, OnlyTheBoxIsMarkedAsABox) {
    EXPECT_TRUE(engine::meshes::MakeBox({2.0f, 1.0f, 1.0f})->IsBox());
    EXPECT_FALSE(engine::meshes::MakeSphere()->IsBox());
    EXPECT_FALSE(engine::meshes::MakePlane()->IsBox());
}

TEST(Gradient, BlendsBetweenKeysAndHoldsItsEnds) {
    // The keys are passed out of order on purpose; the gradient has to sort them by time before it
    // can blend neighbours.
    const engine::Gradient g({{1.0f, {1, 1, 1, 1}}, {0.0f, {0, 0, 0, 1}}, {0.5f, {1, 0, 0, 1}}});
    EXPECT_EQ(g.Evaluate(-1.0f), glm::vec4(0, 0, 0, 1));
    // 0.25 is halfway from black at 0 to red at 0.5, giving half red; 0.75 is halfway from red to
    // white, giving (1, 0.5, 0.5).
    EXPECT_EQ(g.Evaluate(0.25f), glm::vec4(0.5f, 0, 0, 1));
    EXPECT_EQ(g.Evaluate(0.75f), glm::vec4(1, 0.5f, 0.5f, 1));
    EXPECT_EQ(g.Evaluate(2.0f), glm::vec4(1, 1, 1, 1));
    // A gradient without keys reads as white.
    EXPECT_EQ(engine::Gradient().Evaluate(0.3f), glm::vec4(1.0f));
}

} // namespace
