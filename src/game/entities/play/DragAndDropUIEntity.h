#pragma once
// Moves a tutorial's tap icon along a loop without end. The icon's children are the waypoints,
// laid out in the scene; when the component is created it reads them (each child's anchored
// position plus the icon's own, in child order) and starts the icon along a Catmull-Rom curve
// through them in the plane of the screen, one pass every PASS_TIME seconds at an even speed, each
// pass from the icon's start again. Destroying the component stops the motion.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

namespace game {

class DragAndDropUIEntity : public engine::Component {
public:
    static constexpr float PASS_TIME = 2.0f; // seconds per pass
    static constexpr int PATH_RESOLUTION = 10;

    // Scene data: the icon that moves, its children the waypoints; by default the element this
    // component is on. Set before the component is created.
    void SetTapIconTransform(engine::RectTransform& icon) { _tapIconTransform = &icon; }
    [[nodiscard]] const std::vector<glm::vec3>& GetPathPoints() const { return _pathPoints; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::RectTransform* _tapIconTransform = nullptr;
    std::vector<glm::vec3> _pathPoints;
};

} // namespace game
