/*
 * Checks that the mesh size is the full extent of the mesh's bounds on each axis, and zero when
 * there is no mesh to measure.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "utils/SceneObjectHelper.h"

TEST(SceneObjectHelperTest, MeshSizeIsTheSizeOfTheMeshBounds) {
    engine::Engine engine;
    auto& box = engine.CreateObject("box");
    box.AddComponent<engine::MeshFilter>(engine::meshes::MakeBox({2.0f, 3.0f, 0.5f}));
    const glm::vec3 size = utils::SceneObjectHelper::GetMeshSize(box);
    EXPECT_FLOAT_EQ(size.x, 2.0f);
    EXPECT_FLOAT_EQ(size.y, 3.0f);
    EXPECT_FLOAT_EQ(size.z, 0.5f);

    auto& bare = engine.CreateObject("bare");
    EXPECT_EQ(utils::SceneObjectHelper::GetMeshSize(bare), glm::vec3(0.0f));
    // A filter without a mesh is a separate case from no filter at all, and gives zero too.
    bare.AddComponent<engine::MeshFilter>();
    EXPECT_EQ(utils::SceneObjectHelper::GetMeshSize(bare), glm::vec3(0.0f));
}
