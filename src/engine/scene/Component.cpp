/*
 * Reaches the transform, engine and timers through the owning object, whose pointer is still null
 * while a component's constructor runs.
 */
#include "engine/scene/Component.h"

#include "engine/Engine.h"
#include "engine/Timers.h"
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
    // While hooks are held only the flag changes, so no OnEnable or OnDisable runs from here
    // mid-build.
    if (!GetEngine().AreHooksHeld()) {
        _object->RefreshOwn();
    }
}

std::uint64_t Component::Invoke(float seconds, std::function<void()> action) {
    if (_destroyed) {
        return 0; // nothing would cancel it
    }
    return GetEngine().GetTimers().After(seconds, this, std::move(action));
}

} // namespace engine
