/*
 * Builds a path from the icon's child elements and runs an endless tween along it. Awake does
 * both, and OnDestroy ends the tween through the target it was registered with.
 */
#include "game/entities/play/DragAndDropUIEntity.h"

#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace game {

void DragAndDropUIEntity::Awake() {
    if (_tapIconTransform == nullptr) {
        _tapIconTransform = GetSceneObject().GetComponent<engine::RectTransform>();
    }
    if (_tapIconTransform == nullptr) {
        return;
    }
    const glm::vec2 icon = _tapIconTransform->GetAnchoredPosition();
    const engine::Transform& transform = _tapIconTransform->GetTransform();
    for (std::size_t i = 0; i < transform.GetChildCount(); ++i) {
        const auto* waypoint = transform.GetChild(i).GetSceneObject().GetComponent<engine::RectTransform>();
        if (waypoint != nullptr) {
            // A child's position is relative to the icon, while the tween moves the icon within
            // its parent, so the two are added: an icon at (100, 50) with a child at (20, -10)
            // gives (120, 40).
            const glm::vec2 point = waypoint->GetAnchoredPosition() + icon;
            _pathPoints.emplace_back(point.x, point.y, 0.0f);
        }
    }
    if (_pathPoints.empty()) {
        return;
    }
    engine::PathOptions options;
    options.type = engine::PathType::CatmullRom;
    options.topDown2D = true;
    options.resolution = PATH_RESOLUTION;
    // The target is this component, so that the icon stops with it rather than with the icon.
    GetEngine()
        .GetTweens()
        .LocalMovePath(_tapIconTransform->GetTransform(), _pathPoints, PASS_TIME, options)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetTarget(this);
}

void DragAndDropUIEntity::OnDestroy() {
    // Infinite loops never finish by themselves, so the tween has to be killed here.
    GetEngine().GetTweens().KillByTarget(this);
}

} // namespace game
