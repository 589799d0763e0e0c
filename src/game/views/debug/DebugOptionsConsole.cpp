/*
 * Draws the debug window and writes its edits straight into the shared DebugOptions, whose methods
 * then carry out the button presses. The "Playing level" and "Balance" lines read the preferences
 * on every frame, so they show the stored values beside whatever is being typed.
 */
#include "game/views/debug/DebugOptionsConsole.h"

#include <algorithm>
#include <string>

#include "engine/debug/DebugPanel.h"
#include "game/save/IHyperCasualPreferencesManager.h"

namespace game {

void DebugOptionsConsole::Open(engine::DebugUi& debugUi) {
    _window = debugUi.AddWindow(TITLE, [this](engine::DebugPanel& panel) { Draw(panel); });
    debugUi.SetTakesAllInput(true);
}

void DebugOptionsConsole::Draw(engine::DebugPanel& panel) {
    DebugOptions& options = *_options;
    // Copied on appearing and not on every frame, which would overwrite a number while it is being
    // edited.
    if (panel.IsAppearing()) {
        options.CurrentLevelIndex = _preferences->GetLevelIndex();
        options.Coins = _preferences->GetCoins();
    }
    panel.Checkbox(SHOW_FPS, options.IsShowingFPSEnabled);
    panel.Separator();
    panel.Text("Playing level " + std::to_string(_preferences->GetLevelIndex()));
    // An edit to 0 or -3 becomes 1 before LoadLevel can be pressed below.
    if (panel.InputInt(LEVEL, options.CurrentLevelIndex)) {
        options.CurrentLevelIndex = std::max(options.CurrentLevelIndex, 1);
    }
    if (panel.Button(LOAD_LEVEL)) {
        options.LoadLevel();
    }
    panel.SameLine();
    if (panel.Button(RESET_LEVEL)) {
        options.ResetLevel();
    }
    panel.Separator();
    panel.Text("Balance " + std::to_string(_preferences->GetCoins()) + " coins");
    if (panel.InputInt(COINS, options.Coins)) {
        options.Coins = std::max(options.Coins, 0);
    }
    if (panel.Button(SET_COINS)) {
        options.SetCoins();
    }
}

} // namespace game
