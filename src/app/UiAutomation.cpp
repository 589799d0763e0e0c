/*
 * Turns the texts of the scripted options into actions and carries them out at the right frame.
 * Each parser first cuts its value at the frame number with a shared splitter, then reads what
 * stands before it as a name, a point or a key. The finished script goes to the runner, which is
 * asked before a frame runs and compares the scripted frame numbers with the engine's count plus
 * one. Within one frame presses come first, then taps, then keys. A failure ends that call at
 * once, and what was already done for the frame stays done.
 */
#include "app/UiAutomation.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/util/NumberText.h"
#include "engine/window/Screen.h"

namespace app {

namespace {

// Compares byte by byte, so the lengths must match first; the cast to unsigned char is needed
// because tolower is undefined for a negative char.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Splits "WHAT@FRAME"; the frame is a whole number from 1 up.
bool SplitFrame(std::string_view option, std::string_view form, std::string_view value,
                std::string_view& what, long& frame, std::string& error) {
    // The last @ is the one that counts, so a name may hold one itself: "A@B@5" gives "A@B" and
    // frame 5.
    const std::size_t at = value.rfind('@');
    // Gives false back so that a caller can fill in the error and leave in one statement.
    const auto bad = [&] {
        error = "option " + std::string(option) + " needs " + std::string(form) + ", not \"" +
                std::string(value) + "\"";
        return false;
    };
    if (at == std::string_view::npos || at == 0) {
        return bad();
    }
    // A view into the caller's text, not a copy: it must not outlive `value`.
    what = value.substr(0, at);
    const std::string_view digits = value.substr(at + 1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
    // All the digits must be used up: "5x" stops early, an empty text and a number too large for
    // long set ec, and "0" or "-3" parse but are below 1. The frame may already be written by
    // then, so it means something only when true is returned.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() || frame < 1) {
        return bad();
    }
    return true;
}

// Takes a finite number from 0 up that fills the whole text. The finite check matters because an
// infinity would pass the comparison with 0.
bool ParseCoordinate(std::string_view text, float& out) {
    const auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(out) &&
           out >= 0.0f;
}

} // namespace

bool ParsePress(std::string_view value, PressAction& out, std::string& error) {
    std::string_view name;
    if (!SplitFrame("--press", "NAME@FRAME (FRAME from 1)", value, name, out.frame, error)) {
        return false;
    }
    // Copied into a string of its own, because the script outlives the option text the view points
    // into.
    out.name = std::string(name);
    return true;
}

bool ParseTap(std::string_view value, TapAction& out, std::string& error) {
    std::string_view point;
    if (!SplitFrame("--tap", "X,Y@FRAME (pixels from the top-left, FRAME from 1)", value, point, out.frame,
                    error)) {
        return false;
    }
    // The first comma splits the point, so in "3,4,5" the second coordinate would be "4,5", which
    // is refused because a number has to fill its text.
    const std::size_t comma = point.find(',');
    if (comma == std::string_view::npos || !ParseCoordinate(point.substr(0, comma), out.x) ||
        !ParseCoordinate(point.substr(comma + 1), out.y)) {
        error = "option --tap needs X,Y@FRAME (pixels from the top-left, FRAME from 1), not \"" +
                std::string(value) + "\"";
        return false;
    }
    return true;
}

bool ParseKey(std::string_view value, KeyAction& out, std::string& error) {
    std::string_view name;
    if (!SplitFrame("--key", "KEY@FRAME (FRAME from 1)", value, name, out.frame, error)) {
        return false;
    }
    // The lookup's Unknown doubles as the failure mark, so a key that gets into a script through
    // here is a real one.
    out.key = KeyFromName(name);
    if (out.key == engine::Key::Unknown) {
        error = "option --key: no key named \"" + std::string(name) +
                "\" (SDL key names: F1, D, Escape, Space, ...)";
        return false;
    }
    return true;
}

engine::Key KeyFromName(std::string_view name) {
    // SDL's names where they differ from the engine's.
    if (EqualsIgnoringCase(name, "Return")) {
        return engine::Key::Enter;
    }
    if (name == "`") {
        return engine::Key::Backquote;
    }
    // Digits are computed from Num0, "7" being Num0 + 7, which relies on the ten digit keys
    // standing in a row in the enum. The size is tested first, so an empty name is not indexed.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<engine::Key>(static_cast<int>(engine::Key::Num0) + (name[0] - '0'));
    }
    // Walks the enum between Unknown and Count, both left out, and relies on its values having no
    // gaps; the first key whose name matches wins.
    for (int k = static_cast<int>(engine::Key::Unknown) + 1; k < static_cast<int>(engine::Key::Count); ++k) {
        const auto key = static_cast<engine::Key>(k);
        if (EqualsIgnoringCase(name, engine::KeyName(key))) {
            return key;
        }
    }
    return engine::Key::Unknown;
}

// The script is searched afresh and nothing is struck off it, so a second call before the same
// frame would repeat that frame's actions. An action whose frame the run does not reach is simply
// not done.
bool UiAutomation::BeforeFrame(engine::Engine& engine, std::string& error) {
    // frameCount holds the frames already run: 0 before the first one, which makes that frame 1.
    const long frame = engine.GetTime().frameCount + 1;
    for (const PressAction& press : _script.presses) {
        if (press.frame != frame) {
            continue;
        }
        // Looked up again for each press, since a click just before may have changed the scene.
        engine::Scene* scene = engine.GetActiveScene();
        engine::SceneObject* object = scene != nullptr ? scene->Find(press.name) : nullptr;
        engine::Button* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
        if (button == nullptr) {
            error = "--press: no button named \"" + press.name + "\" at frame " + std::to_string(frame);
            return false;
        }
        // A button was found, so the object it came from is not null here.
        if (!object->IsActiveInHierarchy() || !button->IsEnabled()) {
            error =
                "--press: the button \"" + press.name + "\" is not shown at frame " + std::to_string(frame);
            return false;
        }
        button->Click();
    }
    auto* input = engine.GetSystem<engine::Input>();
    auto* screen = engine.GetSystem<engine::Screen>();
    for (const TapAction& tap : _script.taps) {
        if (tap.frame != frame || input == nullptr || screen == nullptr) {
            continue;
        }
        const float width = static_cast<float>(screen->GetWidth());
        const float height = static_cast<float>(screen->GetHeight());
        // Only the far edges need a test, as ParseTap refuses negative coordinates. On a screen
        // 540 wide, x = 539 is inside and 540 is not. The size is read at the tap's own frame
        // because it may change during a run.
        if (tap.x >= width || tap.y >= height) {
            error = "--tap: the point " + std::to_string(static_cast<int>(tap.x)) + "," +
                    std::to_string(static_cast<int>(tap.y)) + " is outside the " +
                    std::to_string(screen->GetWidth()) + "x" + std::to_string(screen->GetHeight()) +
                    " screen at frame " + std::to_string(frame);
            return false;
        }
        // The input's pixels count from the bottom-left.
        input->QueueTap({tap.x, height - tap.y}, frame);
    }
    // Unlike a click, which acts at once, a key is queued under the number of the coming frame.
    for (const KeyAction& key : _script.keys) {
        if (key.frame == frame && input != nullptr) {
            input->QueueKeyPress(key.key, frame);
        }
    }
    return true;
}

} // namespace app
