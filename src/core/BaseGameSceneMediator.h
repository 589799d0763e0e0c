#pragma once
// A mediator of a scene with a 3D view: from Initialize to Dispose it receives the touch layer's
// finger events through three handlers that do nothing here. After Dispose no finger event
// reaches it.

#include "core/BaseSceneMediator.h"
#include "engine/util/Event.h"

namespace engine {
struct Finger;
}

namespace core {

class BaseGameSceneMediator : public BaseSceneMediator {
public:
    // Subscribes finger down, update and up, in this order (needs the engine's Input system).
    void Initialize() override;
    // Removes the three subscriptions, then the base Dispose.
    void Dispose() override;

    virtual void TouchOnFingerDown(const engine::Finger& finger);
    virtual void TouchOnFingerUpdate(const engine::Finger& finger);
    virtual void TouchOnFingerUp(const engine::Finger& finger);

private:
    engine::Subscription _fingerDown;
    engine::Subscription _fingerUpdate;
    engine::Subscription _fingerUp;
};

} // namespace core
