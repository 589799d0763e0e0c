// The start camera's framing: whatever the set's shape and the screen's, the set's outline spans
// the asked share of the screen's width and stays between the interface's bands.

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "game/entities/camera/SetOnScreen.h"
#include "game/entities/camera/StartCameraFraming.h"

using game::SetOnScreen;
using game::StartCameraFraming;

namespace {

// Edge length of a piece; Box, Frame and Seen must share it, or the measured outline is not the
// one that was framed.
constexpr float PIECE = 0.25f;
// Vertical field of view in degrees. Frame receives it as it is, while Seen converts it to radians
// for glm.
constexpr float FOV = 40.0f;

// The centres of a box of pieces standing on the ground, centred on the vertical axis.
std::vector<glm::vec3> Box(glm::ivec3 cells) {
    std::vector<glm::vec3> centres;
    for (int y = 0; y < cells.y; ++y) {
        for (int z = 0; z < cells.z; ++z) {
            for (int x = 0; x < cells.x; ++x) {
                // The half-cell shift puts each centre in the middle of its cell: 4 cells on x
                // give -0.375, -0.125, 0.125 and 0.375, symmetric about the axis, and the lowest y
                // is 0.125, so the bottom faces rest on 0.
                centres.emplace_back(
                    (static_cast<float>(x) + 0.5f - static_cast<float>(cells.x) * 0.5f) * PIECE,
                    (static_cast<float>(y) + 0.5f) * PIECE,
                    (static_cast<float>(z) + 0.5f - static_cast<float>(cells.z) * 0.5f) * PIECE);
            }
        }
    }
    return centres;
}

engine::Rect Seen(const StartCameraFraming::View& view, const std::vector<glm::vec3>& outline,
                  glm::vec2 screen) {
    // Measures a framing by building the camera anew from the returned target and offset and
    // projecting the pieces, so the assertions rest on what such a camera would show and not on
    // figures reported by Frame. The field of view and aspect must match those given to Frame.
    const glm::mat4 projection = glm::perspective(glm::radians(FOV), screen.x / screen.y, 0.3f, 1000.0f);
    const glm::mat4 look = glm::lookAt(view.target + view.offset, view.target, glm::vec3(0.0f, 1.0f, 0.0f));
    return SetOnScreen::Bounds(projection * look, outline, PIECE, screen);
}

} // namespace

TEST(StartCameraFramingTest, EveryShapeSpansItsShareAndStaysBetweenTheBands) {
    // Sizes in units are the cells times 0.25: the tower is 1 x 5.5 x 1, the deep set 1.5 x 1 x 6
    // and the wall 7.5 x 1 x 0.75, so height, depth and width each dominate once.
    const struct {
        const char* name;
        glm::ivec3 cells;
    } shapes[] = {{"cube", {8, 8, 8}}, {"tower", {4, 22, 4}}, {"deep", {6, 4, 24}}, {"wall", {30, 4, 3}}};
    const glm::vec2 screens[] = {{540, 960}, {390, 844}, {720, 1280}, {1170, 2532}};
    // Widths are shares of the screen's width, pitches are degrees. The asked width is 0.62, with
    // 0.56 as the least to fall back to when the bands leave too little room.
    StartCameraFraming::Aim aim;
    aim.width = 0.62f;
    aim.minWidth = 0.56f;
    aim.pitch = 34.7f;
    aim.minPitch = 10.0f;
    aim.maxPitch = 80.0f;
    for (const auto& shape : shapes) {
        const std::vector<glm::vec3> outline = Box(shape.cells);
        for (const glm::vec2 screen : screens) {
            SCOPED_TRACE(std::string(shape.name) + " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
                         std::to_string(static_cast<int>(screen.y)));
            // The game's bands, in pixels of a canvas made for 540 x 960.
            const float scale = std::sqrt(screen.x / 540.0f * screen.y / 960.0f);
            // At 540 x 960 the scale is 1 and the band runs from 100 to 440 across and from 334 to
            // 760 down. Its 340 pixels just hold the asked width, 0.62 x 540 = 334.8.
            const engine::Rect band{{100.0f * scale, 334.0f * scale},
                                    {screen.x - 100.0f * scale, screen.y - 200.0f * scale}};
            const StartCameraFraming::View view =
                StartCameraFraming::Frame(outline, PIECE, screen, FOV, band, aim);
            const engine::Rect seen = Seen(view, outline, screen);
            const float width = seen.Width() / screen.x;
            // The lower limit lies a little under the least width of 0.56, so a shape that had to
            // shrink to fit its height still passes.
            EXPECT_GE(width, 0.55f);
            EXPECT_LE(width, 0.75f);
            // One pixel of slack on each side absorbs float rounding in the projection.
            EXPECT_GE(seen.min.x, band.min.x - 1.0f);
            EXPECT_LE(seen.max.x, band.max.x + 1.0f);
            EXPECT_GE(seen.min.y, band.min.y - 1.0f) << "above the cards";
            EXPECT_LE(seen.max.y, band.max.y + 1.0f) << "below the bar";
        }
    }
}

TEST(StartCameraFramingTest, ASetThatCannotFitKeepsTheLeastWidth) {
    StartCameraFraming::Aim aim;
    aim.width = 0.62f;
    aim.minWidth = 0.56f;
    // A band far too low for a tower seen from any allowed pitch.
    const glm::vec2 screen{540, 960};
    // The band is only 70 pixels high, while the tower is 7.5 units tall and 1 wide. The pitches
    // are not set here, so the defaults of Aim apply.
    const engine::Rect band{{100, 450}, {440, 520}};
    const std::vector<glm::vec3> outline = Box({4, 30, 4});
    const engine::Rect seen =
        Seen(StartCameraFraming::Frame(outline, PIECE, screen, FOV, band, aim), outline, screen);
    // When height and width cannot both be met, the width wins: 0.56 x 540 is about 302 pixels,
    // give or take 5.4.
    EXPECT_NEAR(seen.Width() / screen.x, 0.56f, 0.01f) << "the width holds; the interface will cover some";
}
