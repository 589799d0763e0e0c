#pragma once
// Turns a tap into a drop: the ray of the game camera through the pointer meets a block (layer
// "breakableObject"), and the ball in use is dropped above the point it meets. A tap that meets no
// block drops nothing. It hears no finger itself: the upgrade market turns a tap beside its buttons into
// StartGameSignal, whose handler in the level flow calls TouchDown.

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
} // namespace engine

namespace game {

class FallObject;
class FallObjectController;
class FallObjectSkinController;

class TouchInput : public engine::Component {
public:
    engine::Camera* cam = nullptr; // the game camera the ray is cast from
    bool usingTutorial = false;    // the first-play tutorial runs

    void Inject(engine::Injector& in) override;

    // The level flow's permission to drop; the drop path itself does not consult it (the
    // tap-to-drop tutorial drops balls before play starts).
    void ChangeTouch(bool value) { _canTouch = value; }
    [[nodiscard]] bool GetCanTouch() const { return _canTouch; }
    // Drops the ball in use above the block under the pointer; returns it, or null when the ray
    // meets no block or no ball is left.
    FallObject* TouchDown();

    [[nodiscard]] const engine::Ray& GetRay() const { return _ray; }

private:
    bool _canTouch = false;
    FallObjectController* _fallObjectController = nullptr;
    FallObjectSkinController* _fallObjectSkinController = nullptr;
    engine::Ray _ray;
    engine::PhysicsRaycastHit _hit;
};

} // namespace game
