#pragma once
// Where a block set shows on the screen: the rectangle its pieces' boxes cover, seen through a
// view and projection, and how much of its outline the shown interface covers.

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
class Scene;
class SceneObject;
class VirtualCamera;
} // namespace engine

namespace game {

struct SetOnScreen {
    SetOnScreen() = delete;

    // Screen pixels (origin bottom-left) that cubes of edge `pieceSize` at `centres` cover;
    // an empty rectangle when nothing is in front of the eye.
    [[nodiscard]] static engine::Rect Bounds(const glm::mat4& viewProjection,
                                             const std::vector<glm::vec3>& centres, float pieceSize,
                                             glm::vec2 screen);
    // The screen rectangle of one cube of half edge `half` at `centre`; false (and `out` untouched)
    // when a corner is behind the eye.
    static bool PieceRect(const glm::mat4& viewProjection, const glm::vec3& centre, float half,
                          glm::vec2 screen, engine::Rect& out);
    // The screen rectangle of the box `box`; false (and `out` untouched) when a corner is not at
    // least `front` in front of the eye (in clip w).
    static bool BoxRect(const glm::mat4& viewProjection, const engine::Bounds& box, glm::vec2 screen,
                        float front, engine::Rect& out);
    // The same through a scene camera.
    [[nodiscard]] static engine::Rect Bounds(const engine::Camera& camera,
                                             const std::vector<glm::vec3>& centres, float pieceSize);
    // Screen rectangles of the interface the player sees now: pictures, texts and buttons of the
    // scene's enabled canvases, leaving out the ones that cover most of the screen (backgrounds,
    // the tutorial's dimming, whose hole is the point) and the objects under `leaveOut`.
    [[nodiscard]] static std::vector<engine::Rect>
    ShownInterface(const engine::Scene& scene, glm::vec2 screen,
                   const std::vector<const engine::SceneObject*>& leaveOut = {});
    // The share of the set's outline (the screen cells its pieces cover) that lies under `ui`.
    [[nodiscard]] static float CoveredShare(const glm::mat4& viewProjection, glm::vec2 screen,
                                            const std::vector<glm::vec3>& centres, float pieceSize,
                                            const std::vector<engine::Rect>& ui);
    // What `camera` sees once it has come to rest where `virtualCamera` puts it.
    [[nodiscard]] static glm::mat4 RestingViewProjection(const engine::Camera& camera,
                                                         const engine::VirtualCamera& virtualCamera);
};

} // namespace game
