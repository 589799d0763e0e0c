#pragma once
// Frames each level's block set in the start camera: the camera looks at the set from the front
// and above, as far away as makes the set's outline span the tuning's share of the screen's width,
// and as much more or less steeply as it must so that the outline fits between the interface bands (the HUD
// above, the cards and counters below, the booster columns at the sides). Done again whenever the level's set
// or the screen's size changes; with the tuning switch off the camera keeps the scene's pose.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"
#include "game/data/Setting.h"

namespace engine {
class Camera;
class Canvas;
class Transform;
class VirtualCamera;
} // namespace engine

namespace game {

class BreakableObjectSupport;
class DesignTool;

class StartCameraFraming : public engine::Component {
public:
    // -- scene data
    engine::VirtualCamera* startCamera = nullptr;
    engine::Transform* target = nullptr; // what the start camera follows and looks at
    engine::Camera* camera = nullptr;    // the real camera, for its field of view and screen
    const engine::Canvas* canvas = nullptr;
    const Setting* setting = nullptr;
    // Canvas units of the screen kept for the interface: above, below and at each side.
    float topInset = 0.0f;
    float bottomInset = 0.0f;
    float sideInset = 0.0f;

    struct View {
        glm::vec3 target{0.0f};
        glm::vec3 offset{0.0f}; // from the target to the eye
    };
    struct Aim {
        float width = 0.6f;    // share of the screen's width the outline should span
        float minWidth = 0.55; // the least share it may shrink to, to fit between the bands
        float pitch = 35.0f;   // degrees below the horizon to look down at first
        float minPitch = 15.0f;
        float maxPitch = 65.0f;
    };
    // The view that shows cubes of edge `pieceSize` at `outline` inside `band` (screen pixels,
    // origin bottom-left, of a screen of `screen`), seen with a vertical field of view of `fov`
    // degrees. When no pitch lets the outline fit, the steepest view at the least width.
    [[nodiscard]] static View Frame(const std::vector<glm::vec3>& outline, float pieceSize, glm::vec2 screen,
                                    float fov, const engine::Rect& band, const Aim& aim);
    // The band of the current screen that the interface leaves to the set.
    [[nodiscard]] engine::Rect FreeBand(glm::vec2 screen) const;

    // The scene's DesignTool, whose block set is framed.
    void Inject(engine::Injector& in) override;

protected:
    void LateUpdate() override;

private:
    DesignTool* _designTool = nullptr;
    BreakableObjectSupport* _framedSet = nullptr;
    glm::vec2 _framedScreen{0.0f};
};

} // namespace game
