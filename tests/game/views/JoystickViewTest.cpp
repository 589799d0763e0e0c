/*
 * Plays scripted finger events on the on-screen joystick and reads back the movement direction.
 * Events are queued for the coming frame, so each one needs a Frames(1) before its effect can be
 * checked.
 */
#include "game/views/JoystickView.h"

#include <gtest/gtest.h>

#include "engine/ui/UiSystem.h"
#include "game/views/Joystick.h"
#include "game/views/ViewsFixture.h"

namespace viewstest {
namespace {

class JoystickViewTest : public ViewsFixture {
protected:
    engine::Rect PadRect() {
        return Object("JoystickView").GetComponent<engine::RectTransform>()->GetScreenRect();
    }
    // The frame that the next Frames(1) will run.
    long Next() { return engine.GetTime().frameCount + 1; }
};

TEST_F(JoystickViewTest, HiddenPadNeverCoversADrop) {
    StartViews();
    // Show has not been called yet, so even the centre of the pad must let a touch through to the
    // game.
    EXPECT_FALSE(engine.GetSystem<engine::UiSystem>()->IsPointerOverUi(PadRect().Center()));
}

TEST_F(JoystickViewTest, AxesFollowTheFingerInsideTheUnitCircleAndReturnToZero) {
    StartViews();
    game::JoystickView& view = *views.joystickView;
    ASSERT_NE(view.GetJoystick(), nullptr);
    view.Show();
    const engine::Rect pad = PadRect();
    const float radius = pad.Width() * 0.5f;
    // Half a radius to the right of the centre should read as 0.5 on x.
    input->QueueFingerDown(1, pad.Center() + glm::vec2(radius * 0.5f, 0.0f), Next());
    Frames(1);
    EXPECT_NEAR(view.GetMovementDirection().x, 0.5f, 1e-4f);
    EXPECT_NEAR(view.GetMovementDirection().z, 0.0f, 1e-4f);
    // Dragged far up and right: the direction keeps its angle at length 1.
    input->QueueFingerMove(1, pad.Center() + glm::vec2(radius * 3.0f, radius * 3.0f), Next());
    Frames(1);
    const glm::vec3 direction = view.GetMovementDirection();
    // The finger is at (3, 3) radii, a length of about 4.243; 3 / 4.243 gives 0.70711 on both
    // axes. Upward on the screen becomes z, and y stays 0.
    EXPECT_NEAR(direction.x, 0.70711f, 1e-3f);
    EXPECT_NEAR(direction.z, 0.70711f, 1e-3f);
    EXPECT_EQ(direction.y, 0.0f);
    input->QueueFingerUp(1, pad.Center(), Next());
    Frames(1);
    EXPECT_EQ(view.GetMovementDirection(), glm::vec3(0.0f));
}

} // namespace
} // namespace viewstest
