/*
 * Checks how UI components turn the values they are given into stored values and rectangles:
 * clamping in fills and sliders, a slider's fill and handle, and a panel fitted to the screen's
 * safe area.
 */
#include "UiFixture.h"

#include <cmath>
#include <limits>

#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"

namespace {

using uitest::UiFixture;

class Values : public UiFixture {};

TEST_F(Values, FillAmountClampsToZeroOne) {
    auto& canvas = MakeCanvas("canvas");
    auto& image = MakeImage(canvas, "fill", {0, 0}, {10, 10});
    const struct {
        float in;
        float out;
    } cases[] = {{0.5f, 0.5f},
                 {-0.1f, 0.0f},
                 {1.5f, 1.0f},
                 {0.0f, 0.0f},
                 {1.0f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f}};
    // NaN compares false with everything, so a plain clamp would let it through; here it must end
    // as 0, while infinity clamps to 1.
    for (const auto& c : cases) {
        image.SetFillAmount(c.in);
        EXPECT_EQ(image.GetFillAmount(), c.out) << "in " << c.in;
    }
}

TEST_F(Values, SliderValueClampsAndFollowsTheRange) {
    auto& canvas = MakeCanvas("canvas");
    auto& object = engine.CreateObject("slider", &canvas.GetTransform());
    auto& slider = object.AddComponent<engine::Slider>();
    const struct {
        float in;
        float out;
    } cases[] = {
        {0.25f, 0.25f}, {-3.0f, 0.0f}, {7.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        slider.SetValue(c.in);
        EXPECT_EQ(slider.GetValue(), c.out) << "in " << c.in;
    }

    // The last case left the value at 0, so the new minimum lifts it to 10.
    slider.SetRange(10.0f, 20.0f);
    EXPECT_EQ(slider.GetValue(), 10.0f) << "a new range clamps the value at once";
    slider.SetValue(15.0f);
    EXPECT_FLOAT_EQ(slider.GetNormalizedValue(), 0.5f);
    slider.SetRange(0.0f, 12.0f);
    EXPECT_EQ(slider.GetValue(), 12.0f);
    // Both ends become 5, so the range is empty. The normalized value would divide 0 by 0 and is
    // defined as 0 instead.
    slider.SetRange(5.0f, 1.0f);
    EXPECT_EQ(slider.GetMaxValue(), 5.0f) << "a max below min is raised to min";
    EXPECT_EQ(slider.GetValue(), 5.0f);
    EXPECT_EQ(slider.GetNormalizedValue(), 0.0f);

    slider.SetRange(0.0f, 10.0f);
    slider.SetWholeNumbers(true);
    slider.SetValue(3.6f);
    // Whole numbers round to the nearest, so 3.6 becomes 4 and is not cut to 3.
    EXPECT_EQ(slider.GetValue(), 4.0f);
}

TEST_F(Values, SliderStretchesItsFillAndPlacesItsHandle) {
    auto& canvas = MakeCanvas("canvas");
    auto& object = engine.CreateObject("slider", &canvas.GetTransform());
    object.AddComponent<engine::RectTransform>().SetPinned({0, 0}, {100, 100}, {200, 20});
    auto& fill = engine.CreateObject("fill", &object.GetTransform()).AddComponent<engine::RectTransform>();
    auto& handle =
        engine.CreateObject("handle", &object.GetTransform()).AddComponent<engine::RectTransform>();
    handle.sizeDelta = {10, 0};
    auto& slider = object.AddComponent<engine::Slider>();
    // The rects are assigned before SetValue(), which moves their anchors.
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.SetValue(0.3f);
    // With no extra size the fill is exactly as wide as its anchor span: 0.3 × 200 = 60.
    fill.sizeDelta = {0, 0};
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.3f);
    EXPECT_FLOAT_EQ(fill.GetCanvasRect().Width(), 60.0f);
    // The slider spans x 0..200 (pinned by its centre at 100), so 30 % is at x 60.
    EXPECT_FLOAT_EQ(handle.GetCanvasRect().Center().x, 60.0f);

    slider.direction = engine::SliderDirection::RightToLeft;
    // The direction is a plain field, so changing it moves nothing until this call. The fill then
    // runs from 1 - 0.3 = 0.7 to the right end.
    slider.UpdateVisuals();
    EXPECT_FLOAT_EQ(fill.anchorMin.x, 0.7f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 1.0f);
}

TEST_F(Values, SafeAreaFitsThePanelAndRefitsOnlyOnChange) {
    auto& canvas = MakeCanvas("canvas");
    auto& panel = engine.CreateObject("panel", &canvas.GetTransform());
    screen->SetSafeArea({{0, 40}, {540, 900}});
    auto& safe = panel.AddComponent<engine::SafeArea>();
    auto* rt = panel.GetComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr) << "the adapter brings its own rect transform";
    // Adding the component already fits the panel; Refresh() has not been called yet.
    EXPECT_EQ(rt->GetCanvasRect(), (engine::Rect{{0, 40}, {540, 900}}));
    EXPECT_FALSE(safe.Refresh()) << "nothing changed";

    screen->SetSafeArea({{10, 0}, {530, 960}});
    EXPECT_TRUE(safe.Refresh());
    EXPECT_EQ(rt->GetCanvasRect(), (engine::Rect{{10, 0}, {530, 960}}));

    screen->SetSize(1080, 1920); // the stored safe area was for the old size and is clamped
    EXPECT_TRUE(safe.Refresh());
    // Read in screen pixels because the canvas now scales by 2: pixels 10..530 are 5..265 in
    // canvas units. The x range is the same as before, yet Refresh() reports a change since the
    // screen size differs.
    const engine::Rect r = rt->GetScreenRect();
    EXPECT_FLOAT_EQ(r.min.x, 10.0f);
    EXPECT_FLOAT_EQ(r.max.x, 530.0f);
}

} // namespace
