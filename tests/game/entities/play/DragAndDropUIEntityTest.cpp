// The tutorial's tap icon: a loop through the waypoints laid out as its children, one pass every
// two seconds along a curve, stopped with its component.

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/tween/TweenManager.h"
#include "engine/ui/UiFixture.h"
#include "game/entities/play/DragAndDropUIEntity.h"

namespace {

class DragAndDropUIEntityTest : public uitest::UiFixture {
protected:
    static constexpr glm::vec2 START{100.0f, 100.0f};

    // The icon at START with waypoints at these offsets, then the component.
    game::DragAndDropUIEntity& MakeIcon(std::initializer_list<glm::vec2> offsets) {
        // The canvas, the icon and its waypoints have to exist before the component is added at
        // the end, because the path is made from the children it finds.
        auto& canvas = MakeCanvas("Canvas");
        icon = &engine.CreateObject("TapIcon", &canvas.GetTransform());
        // The anchor is the parent's corner at zero, so the anchored position equals START and can
        // be compared with path points directly.
        icon->AddComponent<engine::RectTransform>().SetPinned({0.0f, 0.0f}, START, {80.0f, 80.0f});
        int i = 0;
        for (glm::vec2 offset : offsets) {
            auto& waypoint = engine.CreateObject("Waypoint" + std::to_string(++i), &icon->GetTransform());
            // Waypoints are anchored to the icon's centre, which makes each offset relative to the
            // icon: {60, 0} becomes (160, 100) on the path.
            waypoint.AddComponent<engine::RectTransform>().SetPinned({0.5f, 0.5f}, offset, {1.0f, 1.0f});
        }
        return icon->AddComponent<game::DragAndDropUIEntity>();
    }
    glm::vec2 Position() const { return icon->GetComponent<engine::RectTransform>()->GetAnchoredPosition(); }
    void Frame() { engine.RunFrame(1.0f / 60.0f); }

    // Set by MakeIcon; Position reads through it and must not be called earlier. The engine owns
    // the object.
    engine::SceneObject* icon = nullptr;
};

// Distance from p to the nearest point of the segment a to b, ends included. The two ends must
// differ, since the squared length is a divisor.
float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // The share of the way from a to b at which p projects, held to the segment. For p (130, 110),
    // a (100, 100) and b (160, 100) it is 1800 / 3600 = 0.5, and the distance is 10.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + t * ab);
}

TEST_F(DragAndDropUIEntityTest, ThreeWaypointsMakeALoopOfTwoSecondsThroughEachAlongACurve) {
    // The last offset is zero, so the path ends where the icon started and the next pass begins
    // without a jump.
    const auto& entity = MakeIcon({{60.0f, 0.0f}, {60.0f, 60.0f}, {0.0f, 0.0f}});
    const std::vector<glm::vec3> points = {
        {160.0f, 100.0f, 0.0f}, {160.0f, 160.0f, 0.0f}, {100.0f, 100.0f, 0.0f}};
    ASSERT_EQ(entity.GetPathPoints(), points) << "each child's position plus the icon's, in child order";

    // START is put in front of the three points because the icon sets out from there; four corners
    // give the three chords.
    const glm::vec2 corners[] = {START, {160.0f, 100.0f}, {160.0f, 160.0f}, START};
    // Closest approach to each waypoint over both passes, starting at the largest float so the
    // first frame replaces it.
    float nearest[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::max()};
    float offChords = 0.0f; // how far the icon leaves the straight lines between the points
    for (int pass = 0; pass < 2; ++pass) {
        // 120 frames of a sixtieth make two seconds, which is exactly one pass.
        for (int frame = 0; frame < 120; ++frame) {
            Frame();
            const glm::vec2 p = Position();
            for (int i = 0; i < 3; ++i) {
                nearest[i] = std::min(nearest[i], glm::distance(p, glm::vec2(points[i])));
            }
            float chord = std::numeric_limits<float>::max();
            for (int i = 0; i < 3; ++i) {
                chord = std::min(chord, DistanceToSegment(p, corners[i], corners[i + 1]));
            }
            // The inner loop finds the nearest chord for this frame; keeping the largest of those
            // distances tells how far the curve bulges at its widest.
            offChords = std::max(offChords, chord);
        }
        // Back at its start after each pass of two seconds (one frame's travel at most).
        EXPECT_LT(glm::distance(Position(), START), 4.0f) << "pass " << pass;
    }
    for (int i = 0; i < 3; ++i) {
        // The path is sampled once a frame and need not hit a point exactly. The chords add up to
        // about 205 pixels over 120 frames, or 1.7 a frame, so 3 is enough slack.
        EXPECT_LT(nearest[i], 3.0f) << "waypoint " << i + 1;
    }
    EXPECT_GT(offChords, 4.0f) << "a Catmull-Rom curve bends outside the chords";
    EXPECT_TRUE(engine.GetTweens().IsTweening(&entity)) << "it loops without end";
}

TEST_F(DragAndDropUIEntityTest, DestroyingTheComponentStopsTheIcon) {
    auto& entity = MakeIcon({{60.0f, 0.0f}, {0.0f, 60.0f}, {0.0f, 0.0f}});
    // A third of a second, well inside the first pass, so the icon is between points when the
    // component goes.
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    engine.Destroy(entity);
    // Run before the checks so that the destruction has a frame in which to take effect.
    Frame();
    // Only the component's address is passed from here on; the reference must no longer be read
    // through.
    EXPECT_FALSE(engine.GetTweens().IsTweening(&entity));
    const glm::vec2 stopped = Position();
    EXPECT_GT(glm::distance(stopped, START), 1.0f) << "it was on its way";
    // As many frames again as it moved before: a tween still running would shift the icon visibly.
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_EQ(Position(), stopped);
}

TEST_F(DragAndDropUIEntityTest, AnIconWithoutWaypointsStaysPut) {
    // With no children there is no path, and creating the component as well as running a frame
    // must cope with that.
    const auto& entity = MakeIcon({});
    Frame();
    EXPECT_TRUE(entity.GetPathPoints().empty());
    EXPECT_EQ(Position(), START);
}

} // namespace
