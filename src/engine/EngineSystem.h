#pragma once
// A part of the platform that the frame loop drives (physics, input, rendering, audio). Systems
// are added to the engine once at start-up and called in the order they were added.

namespace engine {

class SceneObject;
class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // Frame start: turn device or scripted events into input.
    virtual void PollInput() {}
    // One fixed step of `deltaTime`, after the components' FixedUpdate.
    virtual void FixedStep(float /*deltaTime*/) {}
    // After the late per-frame hooks: lay out, follow cameras.
    virtual void LateFrame() {}
    // End of the frame, after deferred destroys and scene loads.
    virtual void Render() {}
    // An object's layer changed; takes effect at once.
    virtual void OnLayerChanged(SceneObject& /*object*/) {}
    // A scene's objects are about to be destroyed.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

} // namespace engine
