#pragma once
// Answers the debug console's level commands: store the level number and reload "Game". It makes
// itself the listener of its options when injected, so the commands work from the start.

#include "engine/di/Lifecycle.h"
#include "game/IDebugManager.h"

namespace engine {
class Injector;
}

namespace game {

class IHyperCasualPreferencesManager;
class ISceneManager;

class DebugManager : public IDebugManager, public IDebugOptionsListener {
public:
    using Interfaces = engine::Interfaces<IDebugManager>;

    DebugManager() = default;
    DebugManager(const DebugManager&) = delete;
    DebugManager& operator=(const DebugManager&) = delete;

    void Inject(engine::Injector& in);

    [[nodiscard]] DebugOptions& GetDebugOptions() override { return _debugOptions; }
    void UpdateValues() override {}

    // The stored level index becomes `levelIndex`, then "Game" is loaded in place of the scene.
    void OnLoadLevelClicked(int levelIndex) override;
    // The stored level index becomes 1, then "Game" is loaded the same way.
    void OnResetLevelClicked() override;

private:
    IHyperCasualPreferencesManager* _preferencesManager = nullptr;
    ISceneManager* _sceneManager = nullptr;
    DebugOptions _debugOptions;
};

} // namespace game
