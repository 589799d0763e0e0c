/*
 * Hides level previews that would show behind HUD elements. LateUpdate takes the previews from the
 * placer, boxes each in world space through WorldBoundsOf, projects that box through ScreenRectOf
 * and compares the result with the stored rectangles of the HUD. Preview boxes and HUD rectangles
 * are kept between frames, so the work of an ordinary frame is the projection, the overlap tests
 * and a switch of state where one is due.
 */
#include "game/entities/blocks/DecoyHudGuard.h"

#include <algorithm>
#include <limits>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "engine/camera/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/entities/blocks/NextFallObjectDecoyPlacer.h"

namespace game {

namespace {

// Pixels kept clear around a HUD element, so that no edge of a preview touches its text.
constexpr float CLEARANCE = 6.0f;

} // namespace

engine::Rect DecoyHudGuard::ScreenRectOf(const engine::Camera& camera, const engine::Bounds& box) {
    // Starts inside out, so that the first corner sets both min and max.
    engine::Rect rect{glm::vec2(std::numeric_limits<float>::max()),
                      glm::vec2(std::numeric_limits<float>::lowest())};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 seen = camera.WorldToScreenPoint(box.Corner(corner));
        // A corner at or before the near plane has no usable projection, so the box is taken to
        // cover everything and the preview counts as covered by any shown element.
        if (seen.z <= camera.nearClipPlane) {
            return {glm::vec2(std::numeric_limits<float>::lowest()),
                    glm::vec2(std::numeric_limits<float>::max())};
        }
        rect.min = glm::min(rect.min, glm::vec2(seen));
        rect.max = glm::max(rect.max, glm::vec2(seen));
    }
    return rect;
}

engine::Bounds DecoyHudGuard::WorldBoundsOf(const engine::SceneObject& root) {
    // Without a mesh the box stays inside out (min above max), which LateUpdate reads as nothing
    // to draw.
    engine::Bounds box{glm::vec3(std::numeric_limits<float>::max()),
                       glm::vec3(std::numeric_limits<float>::lowest())};
    for (const engine::MeshFilter* filter : root.GetComponentsInChildren<engine::MeshFilter>(true)) {
        if (!filter->GetMesh()) {
            continue;
        }
        const engine::Bounds& local = filter->GetMesh()->GetBounds();
        const glm::mat4& world = filter->GetTransform().GetLocalToWorldMatrix();
        // All eight corners are needed: after a rotation, the local min and max alone no longer
        // bound the mesh.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 at(world * glm::vec4(local.Corner(corner), 1.0f));
            box.min = glm::min(box.min, at);
            box.max = glm::max(box.max, at);
        }
    }
    return box;
}

void DecoyHudGuard::LateUpdate() {
    if (setting == nullptr || !setting->hidePreviewsUnderHud || placer == nullptr || camera == nullptr) {
        return;
    }
    // The previews never move once placed: their boxes are worked out once.
    const auto& previews = placer->GetDecoys();
    // The placer only appends to its list, so a changed count is enough to notice new previews.
    if (_guarded.size() != previews.size()) {
        _guarded.clear();
        for (engine::SceneObject* preview : previews) {
            _guarded.push_back({preview, WorldBoundsOf(*preview)});
        }
    }
    // The HUD's elements keep their places for a screen size; laying them out costs allocations.
    if (camera->screenSize != _hudScreen || _hudRects.size() != hud.size()) {
        _hudScreen = camera->screenSize;
        _hudRects.clear();
        for (const engine::RectTransform* element : hud) {
            // A null element still gets an entry, so that _hudRects[i] stays in step with hud[i].
            engine::Rect around = element != nullptr ? element->GetScreenRect() : engine::Rect{};
            around.min -= CLEARANCE;
            around.max += CLEARANCE;
            _hudRects.push_back(around);
        }
    }
    for (const Guarded& guarded : _guarded) {
        if (guarded.box.min.x > guarded.box.max.x) {
            continue; // nothing drawn
        }
        const engine::Rect seen = ScreenRectOf(*camera, guarded.box);
        bool covered = false;
        for (std::size_t i = 0; i < hud.size() && !covered; ++i) {
            // Whether an element is shown is asked every frame, since only its place is stored.
            covered = hud[i] != nullptr && hud[i]->GetSceneObject().IsActiveInHierarchy() &&
                      seen.Overlaps(_hudRects[i]);
        }
        // Equal values mean the wrong state: active while covered, or hidden while clear.
        if (guarded.preview->IsActiveSelf() == covered) {
            guarded.preview->SetActive(!covered);
        }
    }
}

} // namespace game
