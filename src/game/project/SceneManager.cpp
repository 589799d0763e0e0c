/*
 * Passes scene requests on to the engine and turns the engine's load and unload events into
 * signals on the project's bus. Inject supplies the bus and the engine, Initialize subscribes, and
 * Dispose ends both subscriptions. Loads started directly on the engine are announced too, since
 * the signals follow its events and not the calls made here.
 */
#include "game/project/SceneManager.h"

#include <stdexcept>

#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "game/project/SceneLoadSignal.h"
#include "game/project/SceneUnloadSignal.h"

namespace game {

void SceneManager::Inject(engine::Injector& in) {
    _signalBus = &in.Resolve<engine::SignalBus>();
    _sceneLoader = in.GetContainer().GetEngine();
    // Failing here names the cause at injection, instead of a null dereference at the first
    // subscription or load.
    if (_sceneLoader == nullptr) {
        throw std::logic_error("SceneManager: its container has no engine to load scenes with");
    }
}

void SceneManager::Initialize() {
    // The callbacks capture `this`, so the subscriptions must be reset before this object goes
    // away.
    _loadedSubscription = _sceneLoader->sceneLoaded.Subscribe(
        [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    _unloadedSubscription =
        _sceneLoader->sceneUnloaded.Subscribe([this](engine::Scene& scene) { OnSceneUnloaded(scene); });
}

void SceneManager::Dispose() {
    _loadedSubscription.Reset();
    _unloadedSubscription.Reset();
}

void SceneManager::LoadScene(const std::string& name, engine::LoadSceneMode mode,
                             engine::ExtraBindings extraBindings) {
    _sceneLoader->LoadScene(name, mode, std::move(extraBindings));
}

void SceneManager::LoadSceneAsync(const std::string& name, engine::LoadSceneMode mode,
                                  engine::ExtraBindings extraBindings) {
    _sceneLoader->LoadScene(name, mode, std::move(extraBindings));
}

void SceneManager::UnloadActiveScene() {
    if (engine::Scene* active = _sceneLoader->GetActiveScene()) {
        _sceneLoader->UnloadScene(*active);
    }
}

void SceneManager::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode) {
    // The scene is made active before the signal, so a listener that asks the engine for the
    // active scene gets the one just loaded.
    _sceneLoader->SetActiveScene(scene);
    _signalBus->Fire(SceneLoadSignal(scene, mode));
}

void SceneManager::OnSceneUnloaded(engine::Scene& scene) {
    _signalBus->Fire(SceneUnloadSignal(scene));
}

} // namespace game
