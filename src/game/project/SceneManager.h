#pragma once
// Scene loading for the whole run, and the announcements of loads and unloads on the project's
// signal bus (SceneLoadSignal, SceneUnloadSignal). Subscribed to the engine's scene events from
// Initialize to Dispose.

#include "engine/di/Lifecycle.h"
#include "engine/util/Event.h"
#include "game/project/ISceneManager.h"

namespace engine {
class Injector;
class SignalBus;
} // namespace engine

namespace game {

class SceneManager : public ISceneManager, public engine::IInitializable, public engine::IDisposable {
public:
    using Interfaces = engine::Interfaces<ISceneManager>;

    void Inject(engine::Injector& in);
    void Initialize() override;
    void Dispose() override;

    void LoadScene(const std::string& name, engine::LoadSceneMode mode = engine::LoadSceneMode::Single,
                   engine::ExtraBindings extraBindings = {}) override;
    // The engine builds a scene within one frame, so this loads like LoadScene.
    void LoadSceneAsync(const std::string& name, engine::LoadSceneMode mode = engine::LoadSceneMode::Single,
                        engine::ExtraBindings extraBindings = {}) override;
    // Not available: the engine has no unload of its own yet (throws std::logic_error).
    void UnloadActiveScene() override;

    // Makes the scene the active one, then fires SceneLoadSignal.
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    void OnSceneUnloaded(engine::Scene& scene);

private:
    engine::SignalBus* _signalBus = nullptr;
    engine::Engine* _sceneLoader = nullptr;
    engine::Subscription _loadedSubscription;
    engine::Subscription _unloadedSubscription;
};

} // namespace game
