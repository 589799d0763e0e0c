#pragma once
// Base of everything that lives on a scene object. Hooks, for each component in this order, the
// components of one object in the order they were added:
//   Awake       once, when created on an active object or when its object first becomes active;
//               scene loads and template instantiation inject first and run it afterwards
//   OnEnable / OnDisable   each time it becomes active and enabled / stops being so
//   Start       once, just before its first Update (the frame after it was added mid-frame)
//   Update, LateUpdate    every frame while active and enabled; FixedUpdate every fixed step
//   OnDestroy   when it or its object is destroyed, for components that had their Awake
// A component is owned by its object and never outlives it. The engine calls Start, the
// per-frame hooks and Inject only on components whose type overrides them (see ComponentHooks).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/scene/ComponentHooks.h"

namespace engine {

class SceneObject;
class Transform;
class Engine;
class Injector;
class Collider;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    [[nodiscard]] SceneObject& GetSceneObject() const { return *_object; }
    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] Engine& GetEngine() const;

    [[nodiscard]] bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const { return _live; }
    [[nodiscard]] bool IsDestroyed() const { return _destroyed; }

    template <class T> T* GetComponent() const;

    // The container calls this with what it can resolve, before Awake (see Container).
    virtual void Inject(Injector&) {}

    // Physics callbacks, delivered inside the fixed step (see engine/physics).
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Waits `seconds` of frame time, then calls `action` (the engine's Timers, owned by this
    // component): the wait ends with the component. Returns the call's handle for Timers::Cancel
    // (0, and nothing is called, on a destroyed component).
    std::uint64_t Invoke(float seconds, std::function<void()> action);

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class Container;
    friend struct ComponentHooks;

    SceneObject* _object = nullptr;
    std::array<std::size_t, FRAME_HOOK_COUNT> _hookSlots{}; // index in each hook list it is in
    std::size_t _startSlot = 0; // index in the engine's start queue while _startQueued
    std::uint8_t _hooks = 0;    // the hooks its type overrides (ComponentHooks bits)
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false; // OnEnable ran and OnDisable has not
    bool _startQueued = false;
    bool _started = false;
    bool _destroyed = false;
    bool _destroyRequested = false;
    bool _injected = false; // a container ran its Inject (once per component, see Engine)
};

} // namespace engine
