// The drawn icons: every ball of the shipped catalogue shows its own look (its shape in its icon
// colour), told apart by the pixels it paints, and the die shows pips on a square, not a disc.

#include <array>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/UiShapes.h"
#include "game/entities/ball/BallCatalogue.h"
#include "game/views/GameIcons.h"

namespace {

constexpr int SIDE = 32;

// The icon painted in `tint` on a SIDE x SIDE grid, as the painter fills it: each pixel takes the
// last part that covers its centre; uncovered pixels stay clear (alpha 0).
struct Picture {
    std::array<glm::vec4, SIDE * SIDE> pixels{};

    [[nodiscard]] int CountDifferent(const Picture& other) const {
        int count = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            count +=
                glm::any(glm::greaterThan(glm::abs(pixels[i] - other.pixels[i]), glm::vec4(0.02f))) ? 1 : 0;
        }
        return count;
    }
    [[nodiscard]] glm::vec4 At(int x, int y) const { return pixels[static_cast<std::size_t>(y * SIDE + x)]; }
};

bool Inside(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i];
        const glm::vec2 b = polygon[(i + 1) % polygon.size()];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0.0f) {
            return false;
        }
    }
    return true;
}

Picture Paint(const engine::SpriteRef& sprite, glm::vec4 tint) {
    Picture picture;
    const auto parts = engine::ui::BuildShape(sprite.get(), {{0.0f, 0.0f}, {SIDE, SIDE}});
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            const glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            for (const auto& part : parts) {
                if (Inside(part.polygon, centre)) {
                    picture.pixels[static_cast<std::size_t>(y * SIDE + x)] =
                        glm::clamp(tint * part.shade, glm::vec4(0.0f), glm::vec4(1.0f));
                }
            }
        }
    }
    return picture;
}

TEST(GameIconsTest, EveryBallsIconDiffersFromEveryOtherBallsIcon) {
    engine::Engine engine;
    const game::BallCatalogue catalogue = game::BallCatalogue::Load(engine.GetResources());
    std::vector<Picture> pictures;
    for (const game::BallDefinition& ball : catalogue.balls) {
        ASSERT_NE(ball.icon, nullptr) << ball.name;
        EXPECT_EQ(ball.icon->name, ball.name);
        pictures.push_back(Paint(ball.icon, ball.iconColour));
    }
    for (std::size_t a = 0; a < pictures.size(); ++a) {
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            // A tenth of the pixels: a shape or a colour anyone sees, not a rounding.
            EXPECT_GT(pictures[a].CountDifferent(pictures[b]), SIDE * SIDE / 10)
                << catalogue.balls[a].name << " and " << catalogue.balls[b].name << " look alike";
        }
    }
}

TEST(GameIconsTest, EachShapeDrawsItsOwnOutlineNotThePlainBalls) {
    const Picture plain = Paint(game::icons::Ball(), glm::vec4(1.0f));
    const game::BallMesh meshes[] = {
        game::BallMesh::Sphere, game::BallMesh::SpikedBall,  game::BallMesh::Die,      game::BallMesh::Weight,
        game::BallMesh::Bomb,   game::BallMesh::SpinningTop, game::BallMesh::ChainBall};
    std::vector<Picture> shapes;
    for (const game::BallMesh mesh : meshes) {
        shapes.push_back(Paint(game::icons::OfBall(mesh, "Test"), glm::vec4(1.0f)));
    }
    for (std::size_t a = 0; a < shapes.size(); ++a) {
        EXPECT_GT(shapes[a].CountDifferent(plain), SIDE) << "mesh " << a << " is drawn as the plain ball";
        for (std::size_t b = a + 1; b < shapes.size(); ++b) {
            EXPECT_GT(shapes[a].CountDifferent(shapes[b]), SIDE) << "meshes " << a << " and " << b;
        }
    }
}

TEST(GameIconsTest, TheDieIsASquareWithDarkPipsAndASilhouetteHidesThem) {
    const glm::vec4 ivory{0.95f, 0.94f, 0.9f, 1.0f};
    const Picture die = Paint(game::icons::OfBall(game::BallMesh::Die, "Dice"), ivory);
    // Near a corner of the square, where a disc would leave the pixel clear.
    EXPECT_EQ(die.At(6, 6), ivory);
    EXPECT_EQ(die.At(SIDE - 7, SIDE - 7), ivory);
    const glm::vec4 pip = die.At(SIDE / 2, SIDE / 2); // the middle pip of the five
    EXPECT_LT(pip.r, 0.3f);
    EXPECT_EQ(pip.a, 1.0f);
    const Picture silhouette =
        Paint(game::icons::OfBall(game::BallMesh::Die, "Dice"), {0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(silhouette.At(SIDE / 2, SIDE / 2), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(silhouette.At(6, 6), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

} // namespace
