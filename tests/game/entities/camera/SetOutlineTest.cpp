// A set prepared for many views gives, through every view, exactly the rectangle of its pieces
// projected one by one: passing a group over never moves an edge, not even by a rounding.

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "game/entities/camera/SetOnScreen.h"
#include "game/entities/camera/SetOutline.h"

namespace {

// Edge length of a cubic piece. Grid spacing and both projections use this same value, so
// neighbouring pieces touch without gaps.
constexpr float PIECE = 0.2f;

// A box filled with pieces, one centre per cell; a count of zero on an axis gives an empty list.
std::vector<glm::vec3> Solid(glm::ivec3 cells) {
    std::vector<glm::vec3> centres;
    for (int y = 0; y < cells.y; ++y) {
        for (int z = 0; z < cells.z; ++z) {
            for (int x = 0; x < cells.x; ++x) {
                // x and z are laid out from the low side without the half-cell shift that y gets,
                // so the box sits half a piece off the axis: 24 cells run from -2.4 to 2.2. The
                // lowest y is 0.1, which puts the bottom faces at 0.
                centres.emplace_back((static_cast<float>(x) - static_cast<float>(cells.x) * 0.5f) * PIECE,
                                     (static_cast<float>(y) + 0.5f) * PIECE,
                                     (static_cast<float>(z) - static_cast<float>(cells.z) * 0.5f) * PIECE);
            }
        }
    }
    return centres;
}

std::vector<glm::vec3> Scattered(int count) {
    // The fixed seed repeats the same cloud from run to run. Which axis gets which draw depends on
    // the compiler's argument order, but both sides of the comparison receive the same centres, so
    // the result does not rest on it.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    std::vector<glm::vec3> centres;
    for (int i = 0; i < count; ++i) {
        centres.emplace_back(coordinate(random), coordinate(random) + 3.0f, coordinate(random));
    }
    return centres;
}

TEST(SetOutline, EveryViewGivesExactlyThePiecesOwnRectangle) {
    const struct {
        const char* name;
        std::vector<glm::vec3> centres;
    } sets[] = {{"solid", Solid({24, 30, 18})},
                {"slab", Solid({60, 2, 40})},
                {"scattered", Scattered(3000)},
                {"few", Solid({2, 3, 1})}};
    // The views cover the set wholly in front of the eye, around it, and wholly behind it, where
    // points have no ordinary projection.
    const struct {
        const char* name;
        glm::vec3 eye;
        glm::vec3 target;
    } views[] = {
        {"front, from afar", {0.0f, 4.0f, 40.0f}, {0.0f, 3.0f, 0.0f}},
        {"steep from above", {0.5f, 30.0f, 6.0f}, {0.0f, 2.0f, 0.0f}},
        {"oblique and close", {6.0f, 5.0f, 7.0f}, {0.0f, 2.0f, 0.0f}},
        {"from inside the set", {0.1f, 2.5f, 0.2f}, {3.0f, 2.0f, 1.0f}},
        {"at its edge, most of it aside", {2.5f, 3.0f, 3.6f}, {9.0f, 3.0f, 9.0f}},
        {"turned away", {0.0f, 3.0f, 40.0f}, {0.0f, 3.0f, 80.0f}},
    };
    const glm::vec2 screens[] = {{540.0f, 960.0f}, {1170.0f, 2532.0f}};
    for (const auto& set : sets) {
        // Built once per set and then asked for all twelve pairs of view and screen, so what it
        // prepares may not depend on a view.
        const game::SetOutline outline(set.centres, PIECE);
        for (const auto& view : views) {
            for (const glm::vec2 screen : screens) {
                SCOPED_TRACE(std::string(set.name) + ", " + view.name + ", " +
                             std::to_string(static_cast<int>(screen.x)));
                const glm::mat4 viewProjection =
                    glm::perspective(glm::radians(40.0f), screen.x / screen.y, 0.3f, 1000.0f) *
                    glm::lookAt(view.eye, view.target, glm::vec3(0.0f, 1.0f, 0.0f));
                const engine::Rect expected =
                    game::SetOnScreen::Bounds(viewProjection, set.centres, PIECE, screen);
                const engine::Rect got = outline.Bounds(viewProjection, screen);
                // Exact equality, not a tolerance: an edge that differs from the piece-by-piece
                // result in its last bit fails here.
                EXPECT_EQ(got.min.x, expected.min.x);
                EXPECT_EQ(got.min.y, expected.min.y);
                EXPECT_EQ(got.max.x, expected.max.x);
                EXPECT_EQ(got.max.y, expected.max.y);
            }
        }
    }
    // Nothing to show: an empty rectangle, as for no pieces at all.
    const engine::Rect none = game::SetOutline({}, PIECE).Bounds(glm::mat4(1.0f), {540.0f, 960.0f});
    // Only the size is checked, so an empty outline is free to place its zero-sized rectangle
    // anywhere.
    EXPECT_EQ(none.Width(), 0.0f);
    EXPECT_EQ(none.Height(), 0.0f);
}

} // namespace
