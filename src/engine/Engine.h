#pragma once
// One run of the program: the frame loop, the scenes and their objects, the project container and
// the engine's services (resources, tweens, the main-thread queue, systems). Nothing is global:
// components reach the engine through their object, plain objects through injection.
//
// Each frame: input, fixed steps (FixedUpdate, then the systems' FixedStep), the main-thread
// queue, container ticks (project, then scene), Start and Update hooks, tweens, delayed calls (Timers),
// LateUpdate hooks, the systems' LateFrame, deferred destroys, a pending scene load, rendering.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/RenderQuality.h"
#include "engine/scene/Scene.h"
#include "engine/util/Event.h"

namespace engine {

class Container;
class TweenManager;
class Timers;
class MainThreadQueue;

struct EngineOptions {
    bool headless = true;
    std::filesystem::path assetsDir = Resources::DefaultAssetsDir();
    std::filesystem::path dataDir; // where the settings store lives; empty for none
    bool debugTools = false;       // the debug windows and cheats work (DebugUi starts enabled)
    // The render quality where the player chose none; unset, the renderer picks one from the GPU
    // (DefaultRenderQuality). A platform that knows better (the web build, from the browser) sets it.
    std::optional<RenderQuality> defaultRenderQuality;
};

// Builds a scene's objects and bindings; the loader then runs the installers, injects, and wakes.
using SceneBuilder = std::function<void(Scene& scene, Container& container)>;
using ExtraBindings = std::function<void(Container& container)>;

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] const EngineOptions& GetOptions() const { return _options; }
    [[nodiscard]] bool IsHeadless() const { return _options.headless; }
    [[nodiscard]] Time& GetTime() { return _time; }
    [[nodiscard]] Resources& GetResources() { return _resources; }
    [[nodiscard]] TweenManager& GetTweens() { return *_tweens; }
    [[nodiscard]] Timers& GetTimers() { return *_timers; }
    [[nodiscard]] MainThreadQueue& GetMainThreadQueue() { return *_mainThreadQueue; }
    [[nodiscard]] Container& GetProjectContainer() { return *_projectContainer; }

    // -- systems
    template <class T> T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        _systems.push_back(std::move(system));
        _systemLookups.clear();
        return ref;
    }
    // Every rigid body, collider and renderer asks for its system when enabled and disabled; the
    // answer is remembered in a slot per type (no hashing of type names), so a scene of thousands
    // of pieces does not repeat the search.
    template <class T> T* GetSystem() const {
        const std::size_t slot = SystemSlot<T>();
        if (slot < _systemLookups.size() && _systemLookups[slot].known) {
            return static_cast<T*>(_systemLookups[slot].system);
        }
        T* found = nullptr;
        for (const auto& s : _systems) {
            if ((found = dynamic_cast<T*>(s.get())) != nullptr) {
                break;
            }
        }
        if (slot >= _systemLookups.size()) {
            _systemLookups.resize(slot + 1);
        }
        _systemLookups[slot] = {found, true};
        return found;
    }

    // -- objects
    // A new object under `parent`, or a root of the active scene.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Builds a template's tree under `parent` (or as a root of the active scene); when a container
    // is given, every new component is injected before the tree wakes.
    SceneObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr,
                             Container* container = nullptr);
    void Destroy(SceneObject& object);          // at the end of the frame
    void Destroy(Component& component);         // at the end of the frame
    void DestroyImmediate(SceneObject& object); // at once
    // Moves a root object (or the root of the given object) into the engine's own scene, which no
    // load unloads.
    void DontDestroyOnLoad(SceneObject& object);
    [[nodiscard]] Scene& GetPersistentScene() { return *_persistentScene; }

    // Holds Awake/OnEnable back while trees are built, then wakes the given tree.
    class HookHold {
    public:
        explicit HookHold(Engine& engine) : _engine(&engine) { ++_engine->_hookHolds; }
        ~HookHold() { --_engine->_hookHolds; }
        HookHold(const HookHold&) = delete;
        HookHold& operator=(const HookHold&) = delete;

    private:
        Engine* _engine;
    };
    [[nodiscard]] bool AreHooksHeld() const { return _hookHolds > 0; }
    void WakeTree(SceneObject& root);

    // -- scenes
    void RegisterScene(const std::string& name, SceneBuilder builder);
    [[nodiscard]] bool HasScene(const std::string& name) const;
    // Asks for a load; it happens at the end of the current frame (or, outside a frame, at the end
    // of the next one). Single mode unloads the current scene first. Unknown names throw at once.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single,
                   ExtraBindings extraBindings = {});
    [[nodiscard]] bool IsSceneLoadPending() const { return _pendingLoad != nullptr; }
    // Asks for the scene to be unloaded at the end of the frame (before a pending load).
    void UnloadScene(Scene& scene);
    [[nodiscard]] Scene* GetActiveScene() const { return _activeScene; }
    void SetActiveScene(Scene& scene) { _activeScene = &scene; }
    Event<Scene&, LoadSceneMode> sceneLoaded; // after the scene woke, before its initialisables
    Event<Scene&> sceneUnloaded;              // after its objects are gone

    // -- frame loop
    // Runs one frame of `realDeltaTime` seconds (clamped; headless engines always use the fixed
    // step so that runs repeat exactly).
    void RunFrame(float realDeltaTime);
    [[nodiscard]] bool IsInFrame() const { return _inFrame; }
    // Asks the program's loop to end after this frame.
    void Quit() { _quitRequested = true; }
    [[nodiscard]] bool IsQuitRequested() const { return _quitRequested; }

    // Every transform whose pose the game changed since the list was last taken (for systems),
    // written into `out` (cleared first) so that a caller's buffer serves every frame.
    void TakeMovedTransforms(std::vector<Transform*>& out);

    // How many components the engine calls `hook` on (those whose type overrides it, enabled or
    // not); components without per-frame work are never visited.
    [[nodiscard]] std::size_t GetHookListenerCount(FrameHook hook) const;

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    struct SystemLookup {
        void* system = nullptr; // a T* for the slot's type T, or null
        bool known = false;
    };
    static std::size_t NextSystemSlot();
    template <class T> static std::size_t SystemSlot() {
        static const std::size_t slot = NextSystemSlot();
        return slot;
    }

    struct PendingLoad {
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        ExtraBindings extraBindings;
    };
    void Register(Component& component);
    void Unregister(Component& component);
    void QueueStart(Component& component);
    void NoteMoved(Transform& transform);
    void ForgetMoved(Transform& transform);
    void OnComponentTornDown(Component& component);
    void OnObjectTornDown(SceneObject& object);
    void OnLayerChanged(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void RunHook(FrameHook hook, void (Component::*call)());
    void FlushDestroys();
    void CompactHookLists();
    void PerformLoad(PendingLoad load);
    // Injects the components of the tree that no container injected yet: a tree instantiated
    // through the container while the scene was built is not injected again when the load ends.
    void InjectNew(Container& container, SceneObject& root);
    // The components of the tree that still wait for injection; the others are marked as done,
    // since the base Inject is empty and most pieces have nothing to receive.
    static void CollectUninjected(SceneObject& object, std::vector<Component*>& out);
    void UnloadSceneNow(Scene& scene);

    EngineOptions _options;
    Time _time;
    Resources _resources;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<Timers> _timers;
    std::unique_ptr<MainThreadQueue> _mainThreadQueue;
    std::unique_ptr<Container> _projectContainer;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    mutable std::vector<SystemLookup> _systemLookups; // by SystemSlot<T>()

    std::unique_ptr<Scene> _persistentScene;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    std::vector<std::pair<std::string, SceneBuilder>> _sceneBuilders;
    std::unique_ptr<PendingLoad> _pendingLoad;
    std::vector<int> _pendingUnloads; // scene handles
    int _nextSceneHandle = 1;

    // Per frame hook, the components whose type overrides it, in creation order (so the components
    // of one object run in the order they were added); destroyed ones are nulled, then compacted.
    struct HookList {
        std::vector<Component*> entries;
        std::size_t holes = 0;
    };
    std::array<HookList, FRAME_HOOK_COUNT> _hookLists;
    std::vector<Component*> _startQueue;
    std::vector<SceneObject*> _pendingObjectDestroys;
    std::vector<Component*> _pendingComponentDestroys;
    std::vector<Transform*> _movedTransforms;
    std::vector<Component*> _injecting; // reused by InjectNew
    double _fixedAccumulator = 0.0;
    int _hookHolds = 0;
    bool _inFrame = false;
    bool _quitRequested = false;
};

// Shorthands for the engine of the object.
void Destroy(SceneObject& object);
void Destroy(Component& component);
void DestroyImmediate(SceneObject& object);
void DontDestroyOnLoad(SceneObject& object);

} // namespace engine
