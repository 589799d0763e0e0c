/*
 * Projects cubes to screen pixels, finds the rectangle round them and measures how much of their
 * outline lies under interface rectangles. PieceRect hands each cube to BoxRect, and Bounds merges
 * the results. CoveredShare lays a grid over that merged rectangle, marks the cells the pieces
 * reach and counts those whose centre falls under one of the rectangles passed in, which
 * ShownInterface can gather from a scene. No state is kept between calls, so the caller must pass
 * the same screen size and pixel space throughout.
 */
#include "game/entities/camera/SetOnScreen.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// An element larger than this share of the screen is a background, not something that covers.
constexpr float BACKGROUND_SHARE = 0.5f;
// Graphics fainter than this are not seen.
constexpr float SEEN_ALPHA = 0.05f;
// The outline is sampled on a grid of this many cells a side over the set's rectangle.
constexpr int COVER_CELLS = 64;

glm::mat4 ViewProjection(const engine::Camera& camera) {
    return camera.GetProjectionMatrix() * camera.GetViewMatrix();
}

} // namespace

bool SetOnScreen::PieceRect(const glm::mat4& viewProjection, const glm::vec3& centre, float half,
                            glm::vec2 screen, engine::Rect& out) {
    return BoxRect(viewProjection, {centre - glm::vec3(half), centre + glm::vec3(half)}, screen, 1e-4f, out);
}

bool SetOnScreen::BoxRect(const glm::mat4& viewProjection, const engine::Bounds& box, glm::vec2 screen,
                          float front, engine::Rect& out) {
    glm::vec2 low(INFINITY);
    glm::vec2 high(-INFINITY);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 clip = viewProjection * glm::vec4(box.Corner(corner), 1.0f);
        // One corner at or behind the limit rejects the whole box: dividing by a w near zero or
        // below it would fling the point far off or mirror it. `out` is written only once all
        // eight corners have passed.
        if (clip.w <= front) {
            return false;
        }
        // The division by w gives -1 to 1, which is then mapped to pixels: clip x 1 with w 2 gives
        // 0.5, then 0.75, so pixel 810 on a screen 1080 wide.
        const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
        low = glm::min(low, pixel);
        high = glm::max(high, pixel);
    }
    out = {low, high};
    return true;
}

engine::Rect SetOnScreen::Bounds(const glm::mat4& viewProjection, const std::vector<glm::vec3>& centres,
                                 float pieceSize, glm::vec2 screen) {
    // Starts inside out so that the first projected piece sets both corners; `any` keeps these
    // infinities from being returned when no piece could be projected.
    engine::Rect bounds{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    bool any = false;
    for (const glm::vec3& centre : centres) {
        engine::Rect piece;
        if (PieceRect(viewProjection, centre, pieceSize * 0.5f, screen, piece)) {
            bounds.min = glm::min(bounds.min, piece.min);
            bounds.max = glm::max(bounds.max, piece.max);
            any = true;
        }
    }
    return any ? bounds : engine::Rect{};
}

engine::Rect SetOnScreen::Bounds(const engine::Camera& camera, const std::vector<glm::vec3>& centres,
                                 float pieceSize) {
    return Bounds(ViewProjection(camera), centres, pieceSize, camera.screenSize);
}

std::vector<engine::Rect>
SetOnScreen::ShownInterface(const engine::Scene& scene, glm::vec2 screen,
                            const std::vector<const engine::SceneObject*>& leaveOut) {
    std::vector<engine::Rect> shown;
    const float screenArea = screen.x * screen.y;
    const std::function<void(const engine::SceneObject&)> visit = [&](const engine::SceneObject& object) {
        // Returning here also skips the children, so one entry in `leaveOut` removes its whole
        // subtree.
        if (!object.IsActiveInHierarchy() ||
            std::find(leaveOut.begin(), leaveOut.end(), &object) != leaveOut.end()) {
            return;
        }
        // A disabled canvas ends the walk for everything below it, whereas a disabled or faint
        // graphic further down loses only its own rectangle and its children are still visited.
        if (const auto* canvas = object.GetComponent<engine::Canvas>();
            canvas != nullptr && !canvas->IsEnabled()) {
            return;
        }
        const auto* graphic = object.GetComponent<engine::Graphic>();
        const auto* rect = object.GetComponent<engine::RectTransform>();
        if (graphic != nullptr && rect != nullptr && graphic->IsEnabled() &&
            graphic->GetAlpha() > SEEN_ALPHA) {
            const engine::Rect r = rect->GetScreenRect();
            // On a 1000 x 2000 screen the limit is 1,000,000 square pixels; an element of exactly
            // that area is left out too.
            if (r.Width() > 0.0f && r.Height() > 0.0f &&
                r.Width() * r.Height() < BACKGROUND_SHARE * screenArea) {
                shown.push_back(r);
            }
        }
        const engine::Transform& transform = object.GetTransform();
        for (std::size_t i = 0; i < transform.GetChildCount(); ++i) {
            visit(transform.GetChild(i).GetSceneObject());
        }
    };
    for (const auto& root : scene.GetRootObjects()) {
        visit(*root);
    }
    return shown;
}

glm::mat4 SetOnScreen::RestingViewProjection(const engine::Camera& camera,
                                             const engine::VirtualCamera& virtualCamera) {
    // Both targets are needed to work out the resting pose; otherwise the camera's present view
    // stands in.
    if (virtualCamera.follow == nullptr || virtualCamera.lookAt == nullptr) {
        return ViewProjection(camera);
    }
    // The offset is added along the world axes, so turning the followed object does not move the
    // eye. The field of view comes from the virtual camera, the aspect and clip planes from the
    // real one.
    const glm::vec3 eye = virtualCamera.follow->GetPosition() + virtualCamera.followOffset;
    const glm::mat4 projection = glm::perspective(glm::radians(virtualCamera.fieldOfView), camera.GetAspect(),
                                                  camera.nearClipPlane, camera.farClipPlane);
    return projection * glm::lookAt(eye, virtualCamera.lookAt->GetPosition(), glm::vec3(0.0f, 1.0f, 0.0f));
}

float SetOnScreen::CoveredShare(const glm::mat4& viewProjection, glm::vec2 screen,
                                const std::vector<glm::vec3>& centres, float pieceSize,
                                const std::vector<engine::Rect>& ui) {
    const engine::Rect bounds = Bounds(viewProjection, centres, pieceSize, screen);
    // Covers the case of no projected piece, and keeps a zero cell size out of the divisions
    // below.
    if (bounds.Width() <= 0.0f || bounds.Height() <= 0.0f) {
        return 0.0f;
    }
    // The cells the pieces' boxes reach: the set's outline at the grid's grain.
    std::vector<bool> outline(COVER_CELLS * COVER_CELLS, false);
    const glm::vec2 cell = bounds.Size() / static_cast<float>(COVER_CELLS);
    for (const glm::vec3& centre : centres) {
        engine::Rect piece;
        if (!PieceRect(viewProjection, centre, pieceSize * 0.5f, screen, piece)) {
            continue;
        }
        // With bounds 640 pixels wide a cell is 10 wide, so a piece from 25 to 47 marks columns 2
        // to 4. The clamp matters at the far edge, where 640 / 10 gives 64, one past the last
        // column.
        const glm::ivec2 low =
            glm::clamp(glm::ivec2(glm::floor((piece.min - bounds.min) / cell)), 0, COVER_CELLS - 1);
        const glm::ivec2 high =
            glm::clamp(glm::ivec2(glm::floor((piece.max - bounds.min) / cell)), 0, COVER_CELLS - 1);
        for (int y = low.y; y <= high.y; ++y) {
            for (int x = low.x; x <= high.x; ++x) {
                outline[static_cast<std::size_t>(y * COVER_CELLS + x)] = true;
            }
        }
    }
    int cells = 0;
    int covered = 0;
    for (int y = 0; y < COVER_CELLS; ++y) {
        for (int x = 0; x < COVER_CELLS; ++x) {
            if (!outline[static_cast<std::size_t>(y * COVER_CELLS + x)]) {
                continue;
            }
            // Only outline cells enter the total, so interface seen through gaps between the
            // pieces does not count.
            ++cells;
            const glm::vec2 at = bounds.min + (glm::vec2(x, y) + 0.5f) * cell;
            // Each cell is tested at its centre and adds at most one, however many rectangles
            // overlap there.
            covered +=
                std::any_of(ui.begin(), ui.end(), [at](const engine::Rect& r) { return r.Contains(at); }) ? 1
                                                                                                          : 0;
        }
    }
    // With 300 outline cells, 75 of them under the interface, the share is 0.25.
    return cells > 0 ? static_cast<float>(covered) / static_cast<float>(cells) : 0.0f;
}

} // namespace game
