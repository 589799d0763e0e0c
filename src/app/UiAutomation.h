#pragma once
// Scripted presses for tests and tools: press the UI button whose object has a given name, tap a
// screen point, press a key, each at a given frame (the first frame of the run is frame 1). The
// same in a window and headless: taps and keys go through the engine's input like a player's,
// button presses click the named button as a finger on it would.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {
class Engine;
}

namespace app {

struct PressAction {
    std::string name; // object name of the button
    long frame = 0;
};

struct TapAction {
    float x = 0.0f; // pixels, origin top-left
    float y = 0.0f;
    long frame = 0;
};

struct KeyAction {
    engine::Key key = engine::Key::Unknown;
    long frame = 0;
};

struct AutomationScript {
    std::vector<PressAction> presses;
    std::vector<TapAction> taps;
    std::vector<KeyAction> keys;
    [[nodiscard]] bool Empty() const { return presses.empty() && taps.empty() && keys.empty(); }
};

// Parsers of the option values; each returns false with a one-line `error` naming the option.
bool ParsePress(std::string_view value, PressAction& out, std::string& error); // NAME@FRAME
bool ParseTap(std::string_view value, TapAction& out, std::string& error);     // X,Y@FRAME
bool ParseKey(std::string_view value, KeyAction& out, std::string& error);     // KEY@FRAME
// SDL key names (and the engine's own), any case: "F1", "D", "Escape", "Space", "Return", "0".
// Unknown when the name is none of them.
[[nodiscard]] engine::Key KeyFromName(std::string_view name);

class UiAutomation {
public:
    explicit UiAutomation(AutomationScript script) : _script(std::move(script)) {}

    // Call before each frame: does what is scripted for the frame about to run. Returns false
    // with a one-line `error` when a button named for this frame is not in the active scene (or
    // not shown), or a tap falls outside the screen.
    [[nodiscard]] bool BeforeFrame(engine::Engine& engine, std::string& error);

private:
    AutomationScript _script;
};

} // namespace app
