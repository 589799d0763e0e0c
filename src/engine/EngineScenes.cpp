// Engine: registering, loading and unloading scenes (the rest of the engine is in Engine.cpp).

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/di/Container.h"

namespace engine {

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    for (auto& [n, b] : _sceneBuilders) {
        if (n == name) {
            // Replaced in place. PerformLoad looks the builder up by name, so a load already
            // pending under this name uses the new one.
            b = std::move(builder);
            return;
        }
    }
    _sceneBuilders.emplace_back(name, std::move(builder));
}

bool Engine::HasScene(const std::string& name) const {
    return std::any_of(_sceneBuilders.begin(), _sceneBuilders.end(),
                       [&name](auto& e) { return e.first == name; });
}

void Engine::LoadScene(const std::string& name, LoadSceneMode mode, ExtraBindings extraBindings) {
    if (!HasScene(name)) {
        throw std::runtime_error("Engine: no scene named \"" + name + "\" is registered");
    }
    // A later request made before the load happens replaces this one.
    _pendingLoad = std::make_unique<PendingLoad>(PendingLoad{name, mode, std::move(extraBindings)});
}

void Engine::UnloadScene(Scene& scene) {
    if (&scene == _persistentScene.get()) {
        throw std::logic_error("Engine: the scene of objects kept across loads cannot be unloaded");
    }
    // A handle cannot dangle if the scene is destroyed first, and PerformLoad gives each scene a
    // new number.
    _pendingUnloads.push_back(scene.GetHandle());
}

// Systems hear first, while the scene's objects and container still exist.
void Engine::UnloadSceneNow(Scene& scene) {
    for (auto& system : _systems) {
        system->OnSceneUnloading(scene);
    }
    // The container is disposed while the scene's objects still exist: disposers talk to views.
    if (Container* container = scene.GetContainer()) {
        container->Dispose();
    }
    scene.TearDownRoots();
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&scene](auto& s) { return s.get() == &scene; });
    // Held until the function returns, so sceneUnloaded listeners still get a live Scene although
    // its roots are torn down.
    std::unique_ptr<Scene> dying = std::move(*it);
    _scenes.erase(it);
    if (_activeScene == &scene) {
        // Falls back to the most recently loaded scene that remains.
        _activeScene = _scenes.empty() ? nullptr : _scenes.back().get();
    }
    sceneUnloaded.Invoke(scene);
}

void Engine::PerformLoad(PendingLoad load) {
    if (load.mode == LoadSceneMode::Single) {
        while (!_scenes.empty()) {
            UnloadSceneNow(*_scenes.back());
        }
    }
    SceneBuilder builder;
    for (auto& [n, b] : _sceneBuilders) {
        if (n == load.name) {
            // Copied, so a builder that calls RegisterScene cannot replace or move the function
            // while it runs.
            builder = b;
        }
    }
    _scenes.push_back(std::make_unique<Scene>(*this, load.name, _nextSceneHandle++));
    Scene& scene = *_scenes.back();
    // An additive load takes over as active only when no scene is active.
    if (load.mode == LoadSceneMode::Single || _activeScene == nullptr) {
        _activeScene = &scene;
    }
    auto owned = _projectContainer->CreateChild();
    Container& container = *owned;
    container.SetScene(&scene);
    scene.SetContainer(std::move(owned));
    {
        // The hold ends with this block, before WakeTree, so no object wakes until every root is
        // built and injected.
        HookHold hold(*this);
        if (load.extraBindings) {
            load.extraBindings(container);
        }
        builder(scene, container);
        // Roots are walked by index: installers and eager bindings may add objects.
        for (std::size_t i = 0; i < scene.GetRootObjects().size(); ++i) {
            container.InstallFrom(*scene.GetRootObjects()[i]);
        }
        // A second pass, because a component may need a binding that a later root's installer
        // adds.
        for (std::size_t i = 0; i < scene.GetRootObjects().size(); ++i) {
            InjectNew(container, *scene.GetRootObjects()[i]);
        }
        container.FinishInstall();
    }
    for (std::size_t i = 0; i < scene.GetRootObjects().size(); ++i) {
        WakeTree(*scene.GetRootObjects()[i]);
    }
    sceneLoaded.Invoke(scene, load.mode);
    container.Initialize();
}

} // namespace engine
