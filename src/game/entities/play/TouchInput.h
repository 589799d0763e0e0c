#pragma once
// Turns a tap into a drop: the ray of the game camera through the pointer meets a block (layer
// "breakableObject"), and the ball in use is dropped above the point it meets. A tap that meets no
// block drops nothing.
//
// Until the upgrade market exists, the first step of a tap is here too: a finger the game owns
// (Input gives presses to the UI first, so a tap on a button never arrives) fires StartGameSignal,
// whose handler in the level flow calls TouchDown; once the level flow has taken the touch away
// again (the level is won or lost) taps fire nothing. With fireStartGameOnTap off, the component
// only drops when asked.

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"
#include "engine/util/Event.h"

namespace engine {
class Camera;
class SignalBus;
struct Finger;
} // namespace engine

namespace game {

class FallObject;
class FallObjectController;
class FallObjectInitialState;
class FallObjectSkinController;

class TouchInput : public engine::Component {
public:
    engine::Camera* cam = nullptr; // the game camera the ray is cast from
    bool usingTutorial = false;    // the first-play tutorial runs
    bool fireStartGameOnTap = true;

    void Inject(engine::Injector& in) override;

    // The level flow's permission to drop; the drop path itself does not consult it (the
    // tap-to-drop tutorial drops balls before play starts).
    void ChangeTouch(bool value) {
        _levelOver = _levelOver || (_canTouch && !value);
        _canTouch = value;
    }
    [[nodiscard]] bool GetCanTouch() const { return _canTouch; }
    // Drops the ball in use above the block under the pointer; returns it, or null when the ray
    // meets no block or no ball is left.
    FallObject* TouchDown();

    [[nodiscard]] const engine::Ray& GetRay() const { return _ray; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnFingerDown(const engine::Finger& finger);

    bool _canTouch = false;
    bool _levelOver = false; // the touch was given and taken away again
    FallObjectController* _fallObjectController = nullptr;
    FallObjectSkinController* _fallObjectSkinController = nullptr;
    FallObjectInitialState* _fallObjectInitialState = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    engine::Ray _ray;
    engine::PhysicsRaycastHit _hit;
    engine::Subscription _fingerDown;
};

} // namespace game
