/*
 * Links a component to its scene object and, through that, to the engine, which keeps its
 * routines; Invoke is a routine that counts frame time.
 */
#include "engine/scene/Component.h"

#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}
Engine& Component::GetEngine() const {
    return _object->GetEngine();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || _destroyed) {
        return;
    }
    _enabled = enabled;
    // While hooks are held only the flag changes, and the object is not refreshed from here.
    if (!GetEngine().AreHooksHeld()) {
        _object->RefreshOwn();
    }
}

void Component::Invoke(float seconds, std::function<void()> action) {
    float elapsed = 0.0f;
    StartRoutine([elapsed, seconds, action = std::move(action)](float deltaTime) mutable {
        elapsed += deltaTime;
        // The small tolerance keeps rounding in the summed frame times from costing an extra
        // frame.
        if (elapsed + 1e-6f < seconds) {
            return false;
        }
        action();
        return true;
    });
}

void Component::StartRoutine(std::function<bool(float)> step) {
    if (!_destroyed) {
        GetEngine().AddRoutine(*this, std::move(step));
    }
}

void Component::StopAllRoutines() {
    GetEngine().StopRoutines(*this);
}

} // namespace engine
