/*
 * Runs the frame loop and manages the life of scene objects and components: creation, injection,
 * waking, start, per-frame hooks and destruction. Components sit in hook lists and a start queue
 * and remember their slots there, so tear-down can null an entry without shifting the others.
 * Destroy only queues; RunFrame carries out the queued destroys, then scene unloads and a scene
 * load, after the hooks have run and before rendering. Tear-down also stops the tweens and delayed
 * calls tied to what is dying, so both managers must outlive all scenes.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/MainThreadQueue.h"
#include "engine/Timers.h"
#include "engine/di/Container.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
// Lets a step run when rounding leaves the accumulator a hair short of a full step; without it
// that step would slip to the next frame.
constexpr double FIXED_STEP_SLACK = 1e-7;
} // namespace

Engine::Engine(EngineOptions options)
    : _options(std::move(options)), _resources(_options.assetsDir), _tweens(std::make_unique<TweenManager>()),
      _timers(std::make_unique<Timers>()), _mainThreadQueue(std::make_unique<MainThreadQueue>()),
      _projectContainer(std::make_unique<Container>(this, nullptr)),
      _persistentScene(std::make_unique<Scene>(*this, "DontDestroyOnLoad", 0)) {
    // Set in the body because the container and the persistent scene must both exist first.
    _projectContainer->SetScene(_persistentScene.get());
}

Engine::~Engine() {
    // Scenes first (their containers dispose while the objects still exist), then what is kept
    // across loads, then the project; systems and tweens outlive every component's OnDestroy.
    while (!_scenes.empty()) {
        // Goes from the newest scene back to the oldest; each call has to take its scene out of
        // _scenes for the loop to end.
        UnloadSceneNow(*_scenes.back());
    }
    _projectContainer->Dispose();
    // Torn down while the scene is still reachable: an OnDestroy may create objects, and they land
    // in this scene (nothing else is active any more) and go with it.
    _persistentScene->TearDownRoots();
    _persistentScene.reset();
    _projectContainer.reset();
    _systemLookups.clear();
    _systems.clear();
    // Released only now because OnComponentTornDown and OnObjectTornDown call into the tweens and
    // timers without a null check.
    _tweens.reset();
    _timers.reset();
}

// Hands out 0, 1, 2 and so on from one counter shared by all engines in the process; the atomic
// keeps numbers unique across threads.
std::size_t Engine::NextSystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    // A parent decides the scene, even when another scene is active, so a tree never spans two
    // scenes.
    if (parent != nullptr) {
        return parent->GetSceneObject().GetScene().CreateObject(std::move(name), parent);
    }
    Scene& scene = _activeScene != nullptr ? *_activeScene : *_persistentScene;
    return scene.CreateObject(std::move(name), nullptr);
}

// Builds and injects the whole tree while hooks are held, so no component wakes before its
// dependencies are set. With a null container nothing is injected here.
SceneObject& Engine::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent,
                                 Container* container) {
    SceneObject* root = nullptr;
    {
        HookHold hold(*this);
        root = &CreateObject(objectTemplate.name, parent);
        if (objectTemplate.build) {
            objectTemplate.build(*root);
        }
        if (container != nullptr) {
            InjectNew(*container, *root);
        }
    }
    // Still held when this call is nested in another Instantiate's build or injection; the inner
    // call then does not wake its tree itself.
    if (!AreHooksHeld()) {
        WakeTree(*root);
    }
    return *root;
}

// Lists an object's own components before those of its children, which fixes the injection order.
void Engine::CollectUninjected(SceneObject& object, std::vector<Component*>& out) {
    for (const auto& c : object.GetAllComponents()) {
        if (!c->_injected) {
            if ((c->_hooks & HOOK_INJECT) != 0) {
                out.push_back(c.get());
            } else {
                // Has no Inject hook, so it is marked done here and later passes skip it.
                c->_injected = true;
            }
        }
    }
    for (const auto& child : object.GetChildren()) {
        CollectUninjected(*child, out);
    }
}

// Borrows the _injecting buffer to reuse its capacity. Taking it out of the member matters: a
// nested call made while resolving finds an empty vector there and cannot disturb the list this
// loop is walking.
void Engine::InjectNew(Container& container, SceneObject& root) {
    // Gathered first: resolving may create objects and components (the container injects those).
    std::vector<Component*> components = std::exchange(_injecting, {});
    components.clear();
    CollectUninjected(root, components);
    for (Component* c : components) {
        if (!c->_injected) { // resolving an earlier one may have made and injected it
            container.InjectComponent(*c);
        }
    }
    components.clear();
    _injecting = std::move(components);
}

void Engine::WakeTree(SceneObject& root) {
    root.RefreshTree();
}

// Only marks and queues the object; it stays usable until FlushDestroys. Repeated calls are
// ignored, and the slot lets OnObjectTornDown null the entry directly.
void Engine::Destroy(SceneObject& object) {
    if (object._destroyRequested || object._tornDown) {
        return;
    }
    object._destroyRequested = true;
    object._pendingSlot = _pendingObjectDestroys.size();
    _pendingObjectDestroys.push_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component._destroyRequested || component._destroyed) {
        return;
    }
    component._destroyRequested = true;
    _pendingComponentDestroys.push_back(&component);
}

// Tears the tree down while it is still linked to its parent, then looks up its place, since hooks
// may have changed the sibling list meanwhile. The owning pointer is moved out before the erase,
// so the object is freed only once the list is consistent again.
void Engine::DestroyImmediate(SceneObject& object) {
    if (object._tornDown) {
        return;
    }
    object.TearDownTree();
    if (Transform* parent = object._transform.GetParent()) {
        auto& siblings = parent->GetSceneObject()._children;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&object](auto& c) { return c.get() == &object; });
        auto dying = std::move(*it);
        siblings.erase(it);
    } else {
        auto dying = object.GetScene().TakeRoot(object);
    }
}

// Moves the whole tree under the object's root, even when called on a child, and appends it to the
// persistent scene's roots.
void Engine::DontDestroyOnLoad(SceneObject& object) {
    SceneObject& root = object._transform.GetRoot().GetSceneObject();
    if (&root.GetScene() == _persistentScene.get()) {
        return;
    }
    auto moved = root.GetScene().TakeRoot(root);
    root.SetSceneTree(*_persistentScene);
    _persistentScene->AddRoot(std::move(moved), _persistentScene->GetRootObjects().size());
}

void Engine::Register(Component& component) {
    for (std::size_t h = 0; h < FRAME_HOOK_COUNT; ++h) {
        if ((component._hooks & HookBit(static_cast<FrameHook>(h))) != 0) {
            component._hookSlots[h] = _hookLists[h].entries.size();
            _hookLists[h].entries.push_back(&component);
        }
    }
}

std::size_t Engine::GetHookListenerCount(FrameHook hook) const {
    const HookList& list = _hookLists[static_cast<std::size_t>(hook)];
    // Counts registered components, live or not: 5 entries with 2 holes give 3.
    return list.entries.size() - list.holes;
}

// Components with a Start or a per-frame hook must pass through the queue, because RunHook skips
// those not yet started.
void Engine::QueueStart(Component& component) {
    if ((component._hooks & (HOOK_START | HookBit(FrameHook::FixedUpdate) | HookBit(FrameHook::Update) |
                             HookBit(FrameHook::LateUpdate))) == 0) {
        // Nothing of it runs per frame, so nothing can tell when it started.
        component._started = true;
        return;
    }
    component._startQueued = true;
    component._startSlot = _startQueue.size();
    _startQueue.push_back(&component);
}

// Nulls entries instead of erasing them, since RunHook may be walking the list and other
// components rely on their saved slots. The component must have been through Register, or its
// slots would be meaningless.
void Engine::OnComponentTornDown(Component& component) {
    for (std::size_t h = 0; h < FRAME_HOOK_COUNT; ++h) {
        if ((component._hooks & HookBit(static_cast<FrameHook>(h))) != 0) {
            _hookLists[h].entries[component._hookSlots[h]] = nullptr;
            ++_hookLists[h].holes;
        }
    }
    if (component._startQueued) {
        _startQueue[component._startSlot] = nullptr;
        component._startQueued = false;
    }
    if (component._destroyRequested) {
        // Components store no slot for this list, so the entry has to be searched for.
        std::replace(_pendingComponentDestroys.begin(), _pendingComponentDestroys.end(), &component,
                     static_cast<Component*>(nullptr));
    }
    // Game code targets tweens and owns delayed calls with `this` of its own class, which is not
    // always the address of the Component base; the most derived address covers that.
    _tweens->KillByTarget(&component, false);
    _timers->CancelByOwner(&component);
    if (const void* whole = dynamic_cast<const void*>(&component); whole != &component) {
        _tweens->KillByTarget(whole, false);
        _timers->CancelByOwner(whole);
    }
}

// Nulling the pending entry prevents a double destroy. If a parent is queued at 0 and its child at
// 1, tearing down the parent's tree clears slot 1 and FlushDestroys passes over it.
void Engine::OnObjectTornDown(SceneObject& object) {
    if (object._destroyRequested) {
        _pendingObjectDestroys[object._pendingSlot] = nullptr;
    }
    Transform& t = object._transform;
    if (t._movedSlot != Transform::NOT_MOVED) {
        _movedTransforms[t._movedSlot] = nullptr;
        t._movedSlot = Transform::NOT_MOVED;
    }
    _tweens->KillByTarget(&object, false);
    _tweens->KillByTarget(&t, false);
}

void Engine::OnLayerChanged(SceneObject& object) {
    for (auto& system : _systems) {
        system->OnLayerChanged(object);
    }
}

// Runs OnDisable only if the component is live and OnDestroy only if it has awoken. The flags
// change before each hook, so a Destroy call from inside OnDestroy is ignored.
void Engine::DestroyComponentNow(Component& component) {
    SceneObject& object = component.GetSceneObject();
    if (component._live) {
        component._live = false;
        component.OnDisable();
    }
    component._destroyed = true;
    if (component._awoken) {
        component.OnDestroy();
    }
    // FlushDestroys has already nulled the pending entry, so clearing the flag spares
    // OnComponentTornDown a pointless search.
    component._destroyRequested = false;
    OnComponentTornDown(component);
    auto& list = object._components;
    auto it = std::find_if(list.begin(), list.end(), [&component](auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        auto dying = std::move(*it);
        list.erase(it);
    }
}

void Engine::FlushDestroys() {
    // OnDestroy hooks may ask for more destroys; the lists are walked by index until drained.
    while (!_pendingComponentDestroys.empty() || !_pendingObjectDestroys.empty()) {
        for (std::size_t i = 0; i < _pendingComponentDestroys.size(); ++i) {
            if (Component* c = _pendingComponentDestroys[i]) {
                // Cleared first because the next call frees the component.
                _pendingComponentDestroys[i] = nullptr;
                DestroyComponentNow(*c);
            }
        }
        _pendingComponentDestroys.clear();
        for (std::size_t i = 0; i < _pendingObjectDestroys.size(); ++i) {
            if (SceneObject* o = _pendingObjectDestroys[i]) {
                DestroyImmediate(*o);
            }
        }
        _pendingObjectDestroys.clear();
    }
}

// Closes the gaps in order and renumbers the slots: [A, null, B] becomes [A, B] with B's slot
// going from 2 to 1. Must not run while RunHook is walking a list.
void Engine::CompactHookLists() {
    for (std::size_t h = 0; h < FRAME_HOOK_COUNT; ++h) {
        HookList& list = _hookLists[h];
        if (list.holes == 0) {
            continue;
        }
        std::size_t out = 0;
        for (Component* c : list.entries) {
            if (c != nullptr) {
                c->_hookSlots[h] = out;
                list.entries[out++] = c;
            }
        }
        list.entries.resize(out);
        list.holes = 0;
    }
}

// Call only while _movedSlot is NOT_MOVED; a second note would overwrite the slot and leave the
// first entry beyond the reach of OnObjectTornDown.
void Engine::NoteMoved(Transform& transform) {
    transform._movedSlot = _movedTransforms.size();
    _movedTransforms.push_back(&transform);
}

// Hands over the moved transforms in the order they were noted, without those torn down since, and
// resets each slot so that it can be noted again.
void Engine::TakeMovedTransforms(std::vector<Transform*>& out) {
    out.clear();
    for (Transform* t : _movedTransforms) {
        if (t != nullptr) {
            t->_movedSlot = Transform::NOT_MOVED;
            out.push_back(t);
        }
    }
    _movedTransforms.clear();
}

// ---------------------------------------------------------------------------------------------
// Frame loop

void Engine::RunHook(FrameHook hook, void (Component::*call)()) {
    // By index over the entries there were at the start: new components are appended and are not
    // started yet, so they wait for the next frame; destroyed ones leave a null until compacted.
    std::vector<Component*>& entries = _hookLists[static_cast<std::size_t>(hook)].entries;
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed afresh each turn, because a hook that registers a component may make the vector
        // reallocate.
        Component* c = entries[i];
        if (c != nullptr && c->_live && c->_started) {
            (c->*call)();
        }
    }
}

void Engine::RunFrame(float realDeltaTime) {
    _inFrame = true;
    // Headless runs ignore real time and advance one fixed step per frame. Otherwise the cap
    // applies before scaling: with a maximum of 0.1 and a time scale of 2, a 0.5 s stall gives 0.1
    // unscaled and 0.2 scaled.
    const float unscaledDeltaTime =
        _options.headless ? _time.fixedDeltaTime : std::clamp(realDeltaTime, 0.0f, _time.maxDeltaTime);
    const float deltaTime = unscaledDeltaTime * std::max(_time.timeScale, 0.0f);
    _time.deltaTime = deltaTime;
    _time.unscaledDeltaTime = unscaledDeltaTime;
    _time.time += deltaTime;
    _time.unscaledTime += unscaledDeltaTime;
    ++_time.frameCount;

    // Polled before the fixed steps so that they already see this frame's input.
    for (auto& system : _systems) {
        system->PollInput();
    }

    // Fed with scaled time, so a time scale of 0 stops the fixed steps. With a step of 0.02, a
    // delta of 0.05 runs two steps and carries 0.01 over.
    _fixedAccumulator += deltaTime;
    int steps = 0;
    while (_fixedAccumulator + FIXED_STEP_SLACK >= _time.fixedDeltaTime &&
           steps < MAX_FIXED_STEPS_PER_FRAME) {
        _fixedAccumulator -= _time.fixedDeltaTime;
        ++steps;
        RunHook(FrameHook::FixedUpdate, &Component::FixedUpdate);
        for (auto& system : _systems) {
            system->FixedStep(_time.fixedDeltaTime);
        }
    }
    if (steps == MAX_FIXED_STEPS_PER_FRAME) {
        _fixedAccumulator = 0.0; // a long stall is not caught up step by step
    }

    _mainThreadQueue->RunPending();
    _projectContainer->Tick();
    // Indexed, with the size read each turn, so a Tick that adds a scene does not break the loop.
    for (std::size_t i = 0; i < _scenes.size(); ++i) {
        if (Container* c = _scenes[i]->GetContainer()) {
            c->Tick();
        }
    }

    // Start hooks: components queued during this pass are started in it too, before any Update.
    for (std::size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i];
        if (c == nullptr) {
            continue;
        }
        // Slot and flags are settled before Start runs, so a component torn down inside its own
        // Start leaves nothing behind in the queue. One that is not live at this point leaves the
        // queue unstarted.
        _startQueue[i] = nullptr;
        c->_startQueued = false;
        if (c->_live && !c->_started) {
            c->_started = true;
            if ((c->_hooks & HOOK_START) != 0) {
                c->Start();
            }
        }
    }
    _startQueue.clear();

    RunHook(FrameHook::Update, &Component::Update);
    // Tweens and timers advance between Update and LateUpdate, so LateUpdate sees this frame's
    // tweened values. Timers get scaled time only and stand still at a time scale of 0.
    _tweens->Update(deltaTime, unscaledDeltaTime);
    _timers->Update(deltaTime);
    RunHook(FrameHook::LateUpdate, &Component::LateUpdate);
    for (auto& system : _systems) {
        system->LateFrame();
    }

    // Flushing comes before compacting because tear-down is what leaves the holes.
    FlushDestroys();
    CompactHookLists();
    // The list is swapped out first, so an unload requested during this loop waits for the next
    // frame. Handles are looked up again because a scene may already be gone, in which case it is
    // skipped.
    for (int handle : std::exchange(_pendingUnloads, {})) {
        auto it = std::find_if(_scenes.begin(), _scenes.end(),
                               [handle](auto& s) { return s->GetHandle() == handle; });
        if (it != _scenes.end()) {
            UnloadSceneNow(**it);
        }
    }
    // Runs after the unloads and before Render, so the new scene is in place when this frame is
    // drawn.
    if (_pendingLoad) {
        auto load = std::move(_pendingLoad);
        PerformLoad(std::move(*load));
    }
    for (auto& system : _systems) {
        system->Render();
    }
    _inFrame = false;
}

// ---------------------------------------------------------------------------------------------

void Destroy(SceneObject& object) {
    // These free functions reach the engine through their argument, so callers need no engine
    // reference.
    object.GetEngine().Destroy(object);
}
void Destroy(Component& component) {
    component.GetEngine().Destroy(component);
}
void DestroyImmediate(SceneObject& object) {
    object.GetEngine().DestroyImmediate(object);
}
void DontDestroyOnLoad(SceneObject& object) {
    object.GetEngine().DontDestroyOnLoad(object);
}

} // namespace engine
