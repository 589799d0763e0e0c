/*
 * Loads the game at several portrait screen sizes and levels, projects the mesh vertices of each
 * preview onto the screen and compares the resulting rectangle with those of three HUD elements.
 * Load must come first in each measurement, because the HUD rectangles and the camera depend on
 * the screen size and level it sets. The same measurement is repeated with the hiding switch off,
 * which proves that it can find an overlap at all. The last test finishes a level and checks that
 * the previews are active once the level panel has closed.
 */
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"
#include "game/GameSceneFixture.h"
#include "game/entities/ball/FallObjectController.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/blocks/NextFallObjectDecoyPlacer.h"
#include "game/entities/play/DesignTool.h"

namespace projecttest {
namespace {

struct Size {
    int width;
    int height;
};

class DecoyHudGuardTest : public GameSceneFixture {
protected:
    void SetUp() override {
        StartGameProject();
        Preferences().SetPlayCount(2); // past the tutorials
    }
    // Screen size and level index are set before LoadGame, so the scene is built with both already
    // in place.
    void Load(Size size, int level) {
        engine.GetSystem<engine::Screen>()->SetSize(size.width, size.height);
        Preferences().SetLevelIndex(level);
        LoadGame();
        Frames(3); // the start camera frames the set, the previews are placed
    }
    // A missing object is recorded as a failure and gives an empty Rect, so the run goes on
    // without dereferencing null. An object that is found must carry a RectTransform.
    engine::Rect HudRect(const char* name) {
        engine::SceneObject* object = engine.GetActiveScene()->Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr ? object->GetComponent<engine::RectTransform>()->GetScreenRect()
                                 : engine::Rect{};
    }
    // Where a shown preview is drawn: every vertex of its meshes seen through the camera, within
    // the screen. Empty (min above max) when it is hidden or off the screen.
    engine::Rect Drawn(const engine::SceneObject& preview) {
        const engine::Camera& camera = Scene().GetMainCamera();
        // Starting inverted lets the first vertex set both corners, and leaves min above max when
        // no vertex counts. The upper corner needs lowest(), since min() of a float is the
        // smallest positive value.
        engine::Rect rect{glm::vec2(std::numeric_limits<float>::max()),
                          glm::vec2(std::numeric_limits<float>::lowest())};
        if (!preview.IsActiveInHierarchy()) {
            return rect;
        }
        for (const engine::MeshFilter* filter : preview.GetComponentsInChildren<engine::MeshFilter>()) {
            const glm::mat4& world = filter->GetTransform().GetLocalToWorldMatrix();
            for (const engine::MeshVertex& v : filter->GetMesh()->GetVertices()) {
                // Vertices with a depth of zero or less are left out: a point behind the camera
                // projects to a mirrored place and would stretch the rectangle.
                const glm::vec3 seen =
                    camera.WorldToScreenPoint(glm::vec3(world * glm::vec4(v.position, 1.0f)));
                if (seen.z > 0.0f) {
                    rect.min = glm::min(rect.min, glm::vec2(seen));
                    rect.max = glm::max(rect.max, glm::vec2(seen));
                }
            }
        }
        // Clamping one corner on each side keeps an off-screen preview empty. On a 540 wide
        // screen, x from 600 to 700 becomes min 600 and max 540, still inverted.
        rect.min = glm::max(rect.min, glm::vec2(0.0f));
        rect.max = glm::min(rect.max, camera.screenSize);
        return rect;
    }
    // Previews drawn over the level panel or the bar, as "LEVEL n over preview of size, level".
    std::vector<std::string> Overlaps(Size size, int level) {
        Load(size, level);
        std::vector<std::string> found;
        // This array and names below run in the same order, since one index picks from both.
        const engine::Rect hud[] = {HudRect("LevelPanel"), HudRect("ProgressBar"), HudRect("ProgressText")};
        const char* names[] = {"LevelPanel", "ProgressBar", "ProgressText"};
        int index = 0;
        for (const engine::SceneObject* preview : Scene().GetNextFallObjectDecoyPlacer().GetDecoys()) {
            // Counted up before use, so the first preview is reported as 1.
            ++index;
            const engine::Rect drawn = Drawn(*preview);
            for (std::size_t i = 0; i < std::size(hud); ++i) {
                if (drawn.Overlaps(hud[i])) {
                    found.push_back(std::string(names[i]) + " over preview " + std::to_string(index) +
                                    " at " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                    ", level " + std::to_string(level));
                }
            }
        }
        return found;
    }
};

constexpr Size SIZES[] = {{540, 960}, {390, 844}, {720, 1280}};
constexpr int LEVELS[] = {1, 4, 9, 16, 20, 25, 32, 33, 40};

TEST_F(DecoyHudGuardTest, NoPreviewIsDrawnBehindTheLevelNumberOrTheBarAtAnyPortraitSize) {
    for (const Size size : SIZES) {
        for (const int level : LEVELS) {
            // ADD_FAILURE does not stop the test, so one run reports the overlaps of all 27
            // combinations of size and level.
            for (const std::string& overlap : Overlaps(size, level)) {
                ADD_FAILURE() << overlap;
            }
        }
    }
    // The check sees the fault it guards against: with the switch off a preview stands behind the HUD.
    SceneContainer().Resolve<game::Setting>("setting").hidePreviewsUnderHud = false;
    // Only the sum over the three levels matters, so a single overlap in one of them is enough.
    // Each call loads the game again, after the switch was turned off.
    std::size_t unguarded = 0;
    for (const int level : {32, 20, 40}) {
        unguarded += Overlaps(SIZES[0], level).size();
    }
    EXPECT_GT(unguarded, 0u);
}

TEST_F(DecoyHudGuardTest, TheFinishViewWithTheHudClosedShowsThePreviews) {
    Load(SIZES[0], 32);
    auto& blocks = *Scene().GetDesignTool().GetBreakableObjectController();
    for (game::BreakableObject* block : blocks.currentBreakableObjects) {
        // Damage is repeated until both conditions hold: at least 100 damage taken and a nonzero
        // activePiece. Either one alone keeps the loop going.
        while (block->GetDamageTaken() < 100 || block->activePiece == 0.0f) {
            block->Damage();
        }
    }
    Scene().GetFallObjectController().TriggerFinish();
    Seconds(4.0 + 2.0 / 60.0); // the finish wait: the level is won, the HUD closes
    // Fatal on purpose: the count below says nothing about the closed HUD if the panel is still
    // active.
    ASSERT_FALSE(engine.GetActiveScene()->Find("LevelPanel")->IsActiveInHierarchy());
    Frames(2);
    int shown = 0;
    for (const engine::SceneObject* preview : Scene().GetNextFallObjectDecoyPlacer().GetDecoys()) {
        shown += preview->IsActiveInHierarchy() ? 1 : 0;
    }
    EXPECT_EQ(shown, static_cast<int>(Scene().GetNextFallObjectDecoyPlacer().GetDecoys().size()));
    // Without this an empty list of previews would pass the line above as 0 equal to 0.
    EXPECT_GT(shown, 0);
}

} // namespace
} // namespace projecttest
