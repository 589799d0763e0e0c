/*
 * Checks that a group merges the meshes below it into one mesh per material, judged by the draw
 * batches the renderer builds before and after. Merging happens either as the component is added
 * or on a later call to Combine. The source renderers stop drawing once merged, otherwise their
 * batches would be counted beside the merged ones.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "utils/BatchGroup.h"

namespace {

TEST(BatchGroup, MergesEveryMeshUnderItIntoOneMeshPerMaterial) {
    engine::Engine engine;
    engine::AddPlatformSystems(engine);
    auto* renderer = engine.GetSystem<engine::Renderer>();
    auto red = std::make_shared<engine::Material>("red");
    auto blue = std::make_shared<engine::Material>("blue");
    const engine::MeshRef shapes[] = {engine::meshes::MakeBox(), engine::meshes::MakeSphere(),
                                      engine::meshes::MakeCylinder()};

    auto& group = engine.CreateObject("group");
    // Placed away from the origin to tell the two spaces apart: the merged bounds must end near x
    // = 8.5, where world coordinates would give 108.5.
    group.GetTransform().SetPosition({100, 0, 0});
    std::size_t redIndices = 0;
    for (int i = 0; i < 9; ++i) {
        auto& part = engine.CreateObject("part", &group.GetTransform());
        part.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
        // The shape repeats every three parts and the colour every two, so parts 0 to 5 already
        // cover all six pairs. Red gets the even numbers, five of the nine parts.
        const auto& mesh = shapes[i % 3];
        part.AddComponent<engine::MeshFilter>(mesh);
        part.AddComponent<engine::MeshRenderer>(i % 2 == 0 ? red : blue);
        redIndices += i % 2 == 0 ? mesh->GetIndices().size() : 0;
    }
    EXPECT_EQ(renderer->BuildFrame().batches.size(), 6u) << "three meshes times two materials";

    group.AddComponent<utils::BatchGroup>(); // combines when created
    const auto& frame = renderer->BuildFrame();
    ASSERT_EQ(frame.batches.size(), 2u);
    EXPECT_EQ(frame.instanceCount, 2u);
    // The order of the batches is not relied on, so the red one is picked by its material.
    const engine::DrawBatch* redBatch =
        frame.batches[0]->material == red.get() ? frame.batches[0] : frame.batches[1];
    // No red triangle may be lost or added. The rightmost red part is number 8, a cylinder at x =
    // 8 reaching half a unit further, hence 8.5 in the next check.
    EXPECT_EQ(redBatch->mesh->GetIndices().size(), redIndices);
    // The merged mesh sits in the group's space; the group's placement still applies.
    EXPECT_NEAR(redBatch->mesh->GetBounds().max.x, 8.5f, 1e-4);
    // Column 3 of a glm matrix holds the translation, here the group's own position.
    EXPECT_EQ(redBatch->instances[0].model[3], glm::vec4(100, 0, 0, 1));

    EXPECT_EQ(group.GetComponent<utils::BatchGroup>()->Combine(), 0u) << "a second Combine finds nothing new";
    EXPECT_EQ(renderer->BuildFrame().batches.size(), 2u);
}

TEST(BatchGroup, WaitsWhenNotStartingOnInit) {
    engine::Engine engine;
    engine::AddPlatformSystems(engine);
    auto& group = engine.CreateObject("group");
    auto& part = engine.CreateObject("part", &group.GetTransform());
    part.AddComponent<engine::MeshFilter>(engine::meshes::MakeBox());
    part.AddComponent<engine::MeshRenderer>(std::make_shared<engine::Material>());
    // With false the component leaves its children alone, so the part keeps drawing until Combine
    // is called by hand.
    group.AddComponent<utils::BatchGroup>(false);
    EXPECT_TRUE(part.GetComponent<engine::MeshRenderer>()->IsEnabled());
    EXPECT_EQ(group.GetComponent<utils::BatchGroup>()->Combine(), 1u);
    // The source renderer is switched off, not removed.
    EXPECT_FALSE(part.GetComponent<engine::MeshRenderer>()->IsEnabled());
}

} // namespace
