#include <iterator>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/render/MeshChecks.h"
#include "game/entities/ball/BallMeshes.h"

namespace {

TEST(BallMeshes, AreAboutOneUnitAcross) {
    const engine::MeshRef shapes[] = {game::MakeSpikedBall(), game::MakeDie(),         game::MakeWeight(),
                                      game::MakeBomb(),       game::MakeSpinningTop(), game::MakeChainBall()};
    for (const auto& mesh : shapes) {
        const glm::vec3 size = mesh->GetBounds().Size();
        EXPECT_GT(size.x, 0.7f) << mesh->GetName();
        EXPECT_LT(glm::length(size), 2.0f) << mesh->GetName();
        EXPECT_FALSE(mesh->GetIndices().empty());
        // A part placed mirrored would wind inside out and vanish under back-face culling.
        EXPECT_EQ(testing_support::FacesWoundAgainstTheirNormals(*mesh), 0) << mesh->GetName();
    }
    for (std::size_t i = 1; i < std::size(shapes); ++i) {
        EXPECT_NE(shapes[i]->GetId(), shapes[i - 1]->GetId());
    }
}

TEST(BallMeshes, TheDieIsNotMarkedAsABox) {
    // Its pips stand out of its cube, so it does not fill its bounds as the edge darkening needs.
    EXPECT_FALSE(game::MakeDie()->IsBox());
}

} // namespace
