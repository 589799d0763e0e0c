#pragma once
// Answers the debug console's commands: store the level number (or the coins) and reload "Game".
// It makes itself the listener of its options when injected, so the commands work from the start,
// and opens the debug-options console in the engine's debug UI, which shows it only in runs with
// the debug tools on.

#include <memory>

#include "engine/di/Lifecycle.h"
#include "game/project/IDebugManager.h"

namespace engine {
class Injector;
}

namespace game {

class DebugOptionsConsole;
class IHyperCasualPreferencesManager;
class ISceneManager;

class DebugManager : public IDebugManager, public IDebugOptionsListener {
public:
    using Interfaces = engine::Interfaces<IDebugManager>;

    DebugManager();
    ~DebugManager() override;
    DebugManager(const DebugManager&) = delete;
    DebugManager& operator=(const DebugManager&) = delete;

    void Inject(engine::Injector& in);

    [[nodiscard]] DebugOptions& GetDebugOptions() override { return _debugOptions; }
    void UpdateValues() override {}

    // The stored level index becomes `levelIndex`, then "Game" is loaded in place of the scene.
    void OnLoadLevelClicked(int levelIndex) override;
    // The stored level index becomes 1, then "Game" is loaded the same way.
    void OnResetLevelClicked() override;
    // The stored balance becomes `coins` (0 or more), then "Game" is loaded the same way, so that
    // every price and card of the level shows the new balance.
    void OnSetCoinsClicked(int coins) override;

    // The console, when the engine has a debug UI (null otherwise).
    [[nodiscard]] DebugOptionsConsole* GetConsole() const { return _console.get(); }

private:
    IHyperCasualPreferencesManager* _preferencesManager = nullptr;
    ISceneManager* _sceneManager = nullptr;
    DebugOptions _debugOptions;
    std::unique_ptr<DebugOptionsConsole> _console;
};

} // namespace game
