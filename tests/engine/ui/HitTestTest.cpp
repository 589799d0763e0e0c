/*
 * Builds small canvases and asks the UI system which graphic lies under a point, or which
 * selectable would take a press there. The answer follows drawing order from the top down: higher
 * canvas order first, then later siblings and children before what they cover. A graphic is passed
 * over when it is disabled, inactive, no raycast target, or cut away at that point by a fill or a
 * mask. Points are in screen pixels, with y growing upwards, and equal canvas units while the
 * canvas scale is 1.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

namespace {

using uitest::UiFixture;

class HitTest : public UiFixture {};

TEST_F(HitTest, PicksTheTopmostRaycastTarget) {
    auto& canvas = MakeCanvas("canvas");
    auto& back = MakeImage(canvas, "back", {0, 0}, {300, 300});
    auto& front = MakeImage(canvas, "front", {100, 100}, {100, 100});
    auto& child = MakeImage(back.GetSceneObject(), "child", {0, 0}, {50, 50});

    // (150, 150) lies in both back (0..300) and front (100..200), (20, 20) in both back and its
    // child (0..50), and (250, 250) in back alone.
    EXPECT_EQ(ui->Raycast({150, 150}), &front) << "a later sibling draws over an earlier one";
    EXPECT_EQ(ui->Raycast({20, 20}), &child) << "a child draws over its parent";
    EXPECT_EQ(ui->Raycast({250, 250}), &back);
    EXPECT_EQ(ui->Raycast({400, 400}), nullptr);

    // Three separate ways to take front out of the test: its flag, its component, its object. Each
    // is undone before the next, so each result has one cause.
    front.raycastTarget = false;
    EXPECT_EQ(ui->Raycast({150, 150}), &back) << "a graphic that is no raycast target lets presses through";
    front.raycastTarget = true;
    front.SetEnabled(false);
    EXPECT_EQ(ui->Raycast({150, 150}), &back);
    front.SetEnabled(true);
    front.GetSceneObject().SetActive(false);
    EXPECT_EQ(ui->Raycast({150, 150}), &back);
}

TEST_F(HitTest, HigherCanvasOrderWinsAndHiddenCanvasesTakeNothing) {
    auto& low = MakeCanvas("low", 0);
    auto& high = MakeCanvas("high", 5);
    auto& lowImage = MakeImage(low, "lowImage", {0, 0}, {200, 200});
    auto& highImage = MakeImage(high, "highImage", {0, 0}, {100, 100});

    EXPECT_EQ(ui->Raycast({50, 50}), &highImage);
    EXPECT_EQ(ui->Raycast({150, 150}), &lowImage)
        << "a press falls through to a lower canvas where the top has nothing";

    high.GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_EQ(ui->Raycast({50, 50}), &lowImage);
    high.GetComponent<engine::Canvas>()->SetEnabled(true);
    // An order of -1 is below the other canvas's 0, so the canvas is shown again but now lies
    // underneath.
    high.GetComponent<engine::Canvas>()->sortingOrder = -1;
    EXPECT_EQ(ui->Raycast({50, 50}), &lowImage);
}

TEST_F(HitTest, DisabledNestedCanvasHidesItsSubtree) {
    auto& root = MakeCanvas("root");
    auto& view = engine.CreateObject("view", &root.GetTransform());
    auto& viewCanvas = view.AddComponent<engine::Canvas>();
    auto& image = MakeImage(view, "image", {0, 0}, {100, 100});
    EXPECT_EQ(ui->Raycast({10, 10}), &image);
    // Only the nested canvas is switched off: the image under it stops taking hits, while the root
    // canvas still counts as shown.
    viewCanvas.SetEnabled(false);
    EXPECT_EQ(ui->Raycast({10, 10}), nullptr);
    EXPECT_TRUE(root.GetComponent<engine::Canvas>()->IsShown());
    EXPECT_FALSE(viewCanvas.IsShown());
}

TEST_F(HitTest, FollowsAnchorsScaleAndTheScreenSize) {
    auto& canvas = MakeCanvas("canvas");
    auto& object = engine.CreateObject("topRight", &canvas.GetTransform());
    auto& rt = object.AddComponent<engine::RectTransform>();
    // Both anchors sit on the canvas's top-right corner (540, 960). The offset of -10 puts the
    // pivot, the element's own top-right corner, at (530, 950), and the size extends left and down
    // from there.
    rt.anchorMin = rt.anchorMax = {1.0f, 1.0f};
    rt.pivot = {1.0f, 1.0f};
    rt.sizeDelta = {100, 50};
    rt.SetAnchoredPosition({-10, -10});
    auto& image = object.AddComponent<engine::Image>();

    // 540 x 960 canvas: the element spans x 430..530, y 900..950.
    EXPECT_EQ(ui->Raycast({480, 925}), &image);
    EXPECT_EQ(ui->Raycast({425, 925}), nullptr);
    const engine::Rect r = rt.GetCanvasRect();
    EXPECT_FLOAT_EQ(r.min.x, 430.0f);
    EXPECT_FLOAT_EQ(r.max.y, 950.0f);

    // A punch-scale of the transform grows it around its pivot (the top-right corner).
    object.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    // Doubled around (530, 950), the element spans x 330..530 and y 850..950, so this point is
    // inside only because of the scale.
    EXPECT_EQ(ui->Raycast({340, 860}), &image);
    object.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});

    // Twice the screen: the canvas scales by 2 and the element follows in pixels.
    screen->SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(canvas.GetComponent<engine::Canvas>()->GetScaleFactor(), 2.0f);
    // Pixel (960, 1850) is canvas point (480, 925), the one hit before. The old pixel (480, 925)
    // is now canvas point (240, 462.5), far from the corner.
    EXPECT_EQ(ui->Raycast({960, 1850}), &image);
    EXPECT_EQ(ui->Raycast({480, 925}), nullptr);
}

TEST_F(HitTest, RadialAndHorizontalFillsHitOnlyWhereTheyShow) {
    auto& canvas = MakeCanvas("canvas");
    auto& bar = MakeImage(canvas, "bar", {0, 0}, {200, 20});
    bar.type = engine::ImageType::Filled;
    // A quarter of 200 is 50, so the bar shows x 0..50 when filled from the left and x 150..200
    // when filled from the right.
    bar.SetFillAmount(0.25f);
    EXPECT_EQ(ui->Raycast({40, 10}), &bar);
    EXPECT_EQ(ui->Raycast({60, 10}), nullptr);
    bar.fillOrigin = engine::FillOrigin::Right;
    EXPECT_EQ(ui->Raycast({190, 10}), &bar);
    EXPECT_EQ(ui->Raycast({40, 10}), nullptr);

    auto& dial = MakeImage(canvas, "dial", {300, 300}, {100, 100});
    dial.type = engine::ImageType::Filled;
    dial.fillMethod = engine::FillMethod::Radial360;
    dial.fillOrigin = engine::FillOrigin::Top;
    dial.SetFillAmount(0.25f); // clockwise from 12 to 3 o'clock: the upper-right quarter
    // The dial's centre is (350, 350), so the three points lie in its upper-right, upper-left and
    // lower-right quarters.
    EXPECT_EQ(ui->Raycast({380, 380}), &dial);
    EXPECT_EQ(ui->Raycast({320, 380}), nullptr);
    EXPECT_EQ(ui->Raycast({380, 320}), nullptr);
    dial.fillClockwise = false; // the upper-left quarter instead
    EXPECT_EQ(ui->Raycast({320, 380}), &dial);
    EXPECT_EQ(ui->Raycast({380, 380}), nullptr);
}

TEST_F(HitTest, CutOutOverlayLetsPressesThroughItsHole) {
    auto& canvas = MakeCanvas("canvas");
    auto& below = MakeImage(canvas, "below", {0, 0}, {540, 960});
    auto& holeObject = engine.CreateObject("hole", &canvas.GetTransform());
    auto& holeRt = holeObject.AddComponent<engine::RectTransform>();
    // Centred on the canvas, the hole covers x 220..320 and y 430..530.
    holeRt.SetPinned({0.5f, 0.5f}, {0, 0}, {100, 100});
    // The hole's own image must not be a raycast target, or it would take the press meant for what
    // lies below.
    holeObject.AddComponent<engine::Image>().raycastTarget = false;
    holeObject.AddComponent<engine::Mask>();
    auto& overlay = MakeImage(canvas, "overlay", {0, 0}, {540, 960});
    overlay.maskTest = engine::MaskTest::Outside;

    EXPECT_EQ(ui->Raycast({20, 20}), &overlay);
    EXPECT_EQ(ui->Raycast({270, 480}), &below) << "inside the hole the overlay is not there";

    // A graphic clipped to a mask is only there inside it.
    auto& inside = MakeImage(holeObject, "inside", {-200, -200}, {1000, 1000});
    // The overlay is cut away at the centre, so the hole's child, drawn over the image below, is
    // the topmost graphic left.
    EXPECT_EQ(ui->Raycast({270, 480}), &inside);
    EXPECT_EQ(ui->Raycast({20, 20}), &overlay);
}

// A shop list clipped by its viewport mask and the tutorial's cut-out (a hole mask holding the
// darkening overlay) in one canvas: each mask clips only its own children.
TEST_F(HitTest, TwoMasksInOneCanvasKeepToTheirOwnAreas) {
    // Child positions count from the parent's corner, so the negative offsets of rows, overlay and
    // shine cancel their parents' positions and each of them covers the whole canvas. What they
    // show is then decided by the masks alone.
    auto& canvas = MakeCanvas("canvas");
    auto& below = MakeImage(canvas, "below", {0, 0}, {540, 960});
    auto& viewport = MakeImage(canvas, "viewport", {20, 600}, {200, 200});
    viewport.raycastTarget = false;
    viewport.GetSceneObject().AddComponent<engine::Mask>();
    // The list's rows reach far beyond the viewport, as a scrolled list does.
    auto& rows = MakeImage(viewport.GetSceneObject(), "rows", {-20, -600}, {540, 960});
    auto& hole = MakeImage(canvas, "hole", {300, 100}, {100, 100});
    hole.raycastTarget = false;
    hole.GetSceneObject().AddComponent<engine::Mask>();
    auto& overlay = MakeImage(hole.GetSceneObject(), "overlay", {-300, -100}, {540, 960});
    overlay.maskTest = engine::MaskTest::Outside;

    // The viewport covers x 20..220, y 600..800 and the hole x 300..400, y 100..200, so the points
    // lie in the first, in the second and in neither.
    const glm::vec2 inList{120, 700};
    const glm::vec2 inHole{350, 150};
    const glm::vec2 elsewhere{100, 300};
    EXPECT_EQ(ui->Raycast(inHole), &below) << "the list's rows do not show through the tutorial's hole";
    EXPECT_EQ(ui->Raycast(inList), &overlay) << "the overlay has no hole where the list is";
    EXPECT_EQ(ui->Raycast(elsewhere), &overlay);

    overlay.GetSceneObject().SetActive(false); // the tutorial is over
    EXPECT_EQ(ui->Raycast(inList), &rows);
    EXPECT_EQ(ui->Raycast(inHole), &below) << "a press outside the list's viewport never reaches its rows";
    EXPECT_EQ(ui->Raycast(elsewhere), &below);

    // A mask inside the list that sticks out of it: its children show only where both areas meet.
    auto& badge = MakeImage(rows.GetSceneObject(), "badge", {150, 650}, {200, 100});
    badge.raycastTarget = false;
    badge.GetSceneObject().AddComponent<engine::Mask>();
    auto& shine = MakeImage(badge.GetSceneObject(), "shine", {-150, -650}, {540, 960});
    // The badge covers x 150..350, y 650..750 and meets the viewport in x 150..220, the only strip
    // where shine can be hit.
    EXPECT_EQ(ui->Raycast({200, 700}), &shine) << "inside the list and the badge";
    EXPECT_EQ(ui->Raycast({300, 700}), &below) << "inside the badge, outside the list";
    EXPECT_EQ(ui->Raycast({100, 700}), &rows) << "inside the list, outside the badge";
}

TEST_F(HitTest, NearestSelectableAboveTheGraphicTakesThePress) {
    auto& canvas = MakeCanvas("canvas");
    auto& buttonImage = MakeImage(canvas, "button", {0, 0}, {200, 100});
    auto& button = buttonImage.GetSceneObject().AddComponent<engine::Button>();
    auto& iconObject = engine.CreateObject("icon", &buttonImage.GetTransform());
    auto& icon = iconObject.AddComponent<engine::Image>();
    (void)icon;
    auto& label =
        engine.CreateObject("label", &buttonImage.GetTransform()).AddComponent<engine::Text>("Play");
    // The label is a later sibling of the icon and would be tested before it, so it is taken out
    // of the raycast.
    label.raycastTarget = false;

    EXPECT_EQ(ui->FindPressTarget({100, 50}), &button) << "the icon inside the button takes the press for it";
    EXPECT_EQ(ui->FindPressTarget({300, 50}), nullptr);
}

} // namespace
