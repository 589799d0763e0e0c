#pragma once
// The debug-options console: one debug window (Dear ImGui, toggled with F1 or the backquote key)
// with the project's options: the frame-rate switch, the level to load with LoadLevel and
// ResetLevel, and the coin balance with SetCoins. While it shows it takes every press and key, so
// a click on the game drops no ball. It works only in runs with the debug tools on.

#include "engine/debug/DebugUi.h"
#include "game/project/DebugOptions.h"

namespace engine {
class DebugPanel;
}

namespace game {

class IHyperCasualPreferencesManager;

class DebugOptionsConsole {
public:
    static constexpr const char* TITLE = "Debug options";
    // The widgets' labels.
    static constexpr const char* SHOW_FPS = "Show FPS";
    static constexpr const char* LEVEL = "Level";
    static constexpr const char* LOAD_LEVEL = "LoadLevel";
    static constexpr const char* RESET_LEVEL = "ResetLevel";
    static constexpr const char* COINS = "Coins";
    static constexpr const char* SET_COINS = "SetCoins";

    // Both must outlive the console.
    DebugOptionsConsole(DebugOptions& options, const IHyperCasualPreferencesManager& preferences)
        : _options(&options), _preferences(&preferences) {}
    DebugOptionsConsole(const DebugOptionsConsole&) = delete;
    DebugOptionsConsole& operator=(const DebugOptionsConsole&) = delete;

    // Adds the window to `debugUi` and makes the debug UI take all input while it shows; the
    // window goes with the console.
    void Open(engine::DebugUi& debugUi);
    [[nodiscard]] bool IsOpen() const { return _window.IsActive(); }

    // One frame of the window. When it appears, the level and coin fields start from the stored
    // values; the level stays 1 or more, the coins 0 or more.
    void Draw(engine::DebugPanel& panel);

private:
    DebugOptions* _options;
    const IHyperCasualPreferencesManager* _preferences;
    engine::DebugUi::Registration _window;
};

} // namespace game
