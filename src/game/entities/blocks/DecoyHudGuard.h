#pragma once
// Keeps the previews of the coming levels from standing behind the HUD's text and bar: every frame
// a preview whose outline on screen meets a shown HUD element is hidden, and shown again once it
// meets none (the finish view, with the HUD closed, shows them all). With the tuning switch off the
// previews stay as placed.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"
#include "game/data/Setting.h"

namespace engine {
class Camera;
class RectTransform;
class SceneObject;
} // namespace engine

namespace game {

class NextFallObjectDecoyPlacer;

class DecoyHudGuard : public engine::Component {
public:
    // -- scene data
    const Setting* setting = nullptr;
    NextFallObjectDecoyPlacer* placer = nullptr;
    const engine::Camera* camera = nullptr;        // the real camera
    std::vector<const engine::RectTransform*> hud; // the elements no preview may stand behind

    // Screen pixels (origin bottom-left) that `box`, a world-space box, covers seen through `camera`;
    // the whole screen when part of it is behind the camera.
    [[nodiscard]] static engine::Rect ScreenRectOf(const engine::Camera& camera, const engine::Bounds& box);
    // The world-space box around every mesh under `root`, shown or not.
    [[nodiscard]] static engine::Bounds WorldBoundsOf(const engine::SceneObject& root);

protected:
    void LateUpdate() override;

private:
    struct Guarded {
        engine::SceneObject* preview = nullptr;
        engine::Bounds box;
    };
    std::vector<Guarded> _guarded;
    std::vector<engine::Rect> _hudRects; // where `hud` is laid out for _hudScreen, with a margin
    glm::vec2 _hudScreen{0.0f};
};

} // namespace game
