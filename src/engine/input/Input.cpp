/*
 * Collects raw device and scripted events in two queues and turns them into finger and key state
 * once per frame. PollInput retires the fingers that ended last frame, merges the due events into
 * one batch, runs each through Apply, and then reports the fingers still held. Press, Move and
 * Release keep _fingers and _tracked in step, entry by entry, and the owner chosen at press time
 * decides who hears of the finger until it is released. Handlers may queue more input while this
 * runs; it waits for a later poll.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

#include "engine/Engine.h"

namespace engine {

namespace {

// Script finger ids live below zero so that they never meet device ids.
std::int64_t ScriptSource(int scriptId) {
    // Id 0 becomes -1 and id 1000 becomes -1001, so ids from 0 up map to distinct negative
    // sources.
    return -1 - static_cast<std::int64_t>(scriptId);
}

// Indexed by the numeric value of Key, so the names must follow the enumeration's order exactly. A
// name too many fails to compile, but one too few leaves an empty entry at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> KEY_NAMES = {
    "Unknown", "Escape", "Space", "Enter", "Backspace", "Tab", "Left", "Right", "Up",       "Down",
    "A",       "B",      "C",     "D",     "E",         "F",   "G",    "H",     "I",        "J",
    "K",       "L",      "M",     "N",     "O",         "P",   "Q",    "R",     "S",        "T",
    "U",       "V",      "W",     "X",     "Y",         "Z",   "0",    "1",     "2",        "3",
    "4",       "5",      "6",     "7",     "8",         "9",   "F1",   "F2",    "F3",       "F4",
    "F5",      "F6",     "F7",    "F8",    "F9",        "F10", "F11",  "F12",   "Backquote"};

} // namespace

std::string_view KeyName(Key key) {
    // A negative value turns into a huge index here, so the one upper bound check covers both
    // ends.
    const auto i = static_cast<std::size_t>(key);
    return i < KEY_NAMES.size() ? KEY_NAMES[i] : KEY_NAMES[0];
}

bool Input::GetKeyDown(Key key) const {
    const auto i = static_cast<std::size_t>(key);
    return i < _keysPressed.size() && _keysPressed[i];
}

bool Input::GetKey(Key key) const {
    const auto i = static_cast<std::size_t>(key);
    return i < _keysHeld.size() && _keysHeld[i];
}

void Input::DeviceFingerDown(std::int64_t deviceId, glm::vec2 screenPosition) {
    _deviceQueue.push_back({RawKind::Down, deviceId, screenPosition, Key::Unknown});
}
void Input::DeviceFingerMove(std::int64_t deviceId, glm::vec2 screenPosition) {
    _deviceQueue.push_back({RawKind::Move, deviceId, screenPosition, Key::Unknown});
}
void Input::DeviceFingerUp(std::int64_t deviceId, glm::vec2 screenPosition) {
    _deviceQueue.push_back({RawKind::Up, deviceId, screenPosition, Key::Unknown});
}
void Input::DevicePointerMove(glm::vec2 screenPosition) {
    _deviceQueue.push_back({RawKind::Hover, 0, screenPosition, Key::Unknown});
}
void Input::DeviceKeyDown(Key key) {
    _deviceQueue.push_back({RawKind::KeyDown, 0, {}, key});
}
void Input::DeviceKeyUp(Key key) {
    _deviceQueue.push_back({RawKind::KeyUp, 0, {}, key});
}

long Input::CurrentFrame() const {
    return _engine->GetTime().frameCount;
}

void Input::QueueScripted(long frame, RawEvent event) {
    _script.push_back({frame, _scriptOrder++, event});
}

void Input::QueueTap(glm::vec2 screenPoint, long frame) {
    // Asked on frame 10 for frame 5, the tap goes down on 11 and up on 12; unclamped, both events
    // would fall due in the same poll.
    frame = std::max(frame, CurrentFrame() + 1); // a late tap still lasts two frames
    // Each tap gets its own script finger, so overlapping taps stay apart.
    const int id = static_cast<int>(_scriptOrder % 1000000) + 1000;
    // The ids run from 1000 to 1000999, so they stay clear of callers' script ids from 0 to 999. A
    // tap queues two events, which moves _scriptOrder on and gives the next tap another id.
    QueueFingerDown(id, screenPoint, frame);
    QueueFingerUp(id, screenPoint, frame + 1);
}

void Input::QueueTap(glm::vec2 screenPoint) {
    QueueTap(screenPoint, CurrentFrame() + 1);
}

void Input::QueueFingerDown(int scriptId, glm::vec2 screenPoint, long frame) {
    QueueScripted(frame, {RawKind::Down, ScriptSource(scriptId), screenPoint, Key::Unknown});
}
void Input::QueueFingerMove(int scriptId, glm::vec2 screenPoint, long frame) {
    QueueScripted(frame, {RawKind::Move, ScriptSource(scriptId), screenPoint, Key::Unknown});
}
void Input::QueueFingerUp(int scriptId, glm::vec2 screenPoint, long frame) {
    QueueScripted(frame, {RawKind::Up, ScriptSource(scriptId), screenPoint, Key::Unknown});
}
void Input::QueueKeyPress(Key key, long frame) {
    frame = std::max(frame, CurrentFrame() + 1);
    QueueScripted(frame, {RawKind::KeyDown, 0, {}, key});
    QueueScripted(frame + 1, {RawKind::KeyUp, 0, {}, key});
}

PointerHandler* Input::FindPointerHandler() const {
    return _engine->GetSystem<PointerHandler>();
}

InputCapture* Input::FindCapture() const {
    return _engine->GetSystem<InputCapture>();
}

void Input::PollInput() {
    // Fingers that went up last frame are gone now; the rest age by one frame.
    for (std::size_t i = _fingers.size(); i-- > 0;) {
        // Walking backwards keeps the positions still to be visited valid after an erase, and both
        // vectors lose the same position so that they stay parallel.
        if (_tracked[i].ended) {
            _fingers.erase(_fingers.begin() + static_cast<std::ptrdiff_t>(i));
            _tracked.erase(_tracked.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const float deltaTime = _engine->GetTime().deltaTime;
    for (auto& finger : _fingers) {
        // Taken before this frame's events are applied, so GetScreenDelta covers exactly the
        // movement they bring.
        finger.lastScreenPosition = finger.screenPosition;
        finger.age += deltaTime;
    }
    std::fill(_keysPressed.begin(), _keysPressed.end(), false);

    // Scratch lists are members so that a frame allocates nothing once they have grown.
    std::vector<RawEvent>& batch = _batchScratch;
    batch.clear();
    // Taking the whole queue at once means device events added by a handler during this poll wait
    // for the next one.
    batch.swap(_deviceQueue);
    const long frame = CurrentFrame();
    std::vector<ScriptedEvent>& due = _dueScratch;
    std::vector<ScriptedEvent>& later = _laterScratch;
    due.clear();
    later.clear();
    for (auto& scripted : _script) {
        (scripted.frame <= frame ? due : later).push_back(scripted);
    }
    // Done before any event is applied: a handler that scripts more input then appends to _script,
    // not to a list being walked, and its event waits for the next poll even if its frame has
    // come.
    _script.swap(later);
    // Overdue events can span several frames: one for frame 5 queued before one for frame 4 still
    // runs after it. Within a frame the queue order decides.
    std::stable_sort(due.begin(), due.end(), [](const ScriptedEvent& a, const ScriptedEvent& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    // Scripted events go behind the device events already in the batch.
    for (const auto& scripted : due) {
        batch.push_back(scripted.event);
    }
    for (const auto& event : batch) {
        Apply(event);
    }

    // Fingers still down report once per frame; copies, since handlers may script more input.
    PointerHandler* ui = nullptr;
    bool uiLooked = false;
    std::vector<Finger>& held = _heldScratch;
    held.clear();
    for (std::size_t i = 0; i < _fingers.size(); ++i) {
        if (!_tracked[i].ended) {
            held.push_back(_fingers[i]);
        }
    }
    for (const auto& finger : held) {
        if (finger.startedOverDebugUi) {
            continue; // Dear ImGui follows the device itself
        }
        if (finger.startedOverUi) {
            // The handler is looked up at most once per poll, and only if a finger needs it;
            // uiLooked also remembers a lookup that found nothing.
            if (!uiLooked) {
                ui = FindPointerHandler();
                uiLooked = true;
            }
            if (ui != nullptr) {
                ui->OnPointerMove(finger);
            }
        } else {
            fingerUpdate.Invoke(finger);
        }
    }
}

int Input::FindFinger(std::int64_t source) const {
    for (std::size_t i = 0; i < _tracked.size(); ++i) {
        // An ended finger stays listed until the next poll, so skipping it lets the same source
        // press again within the frame as a new finger.
        if (_tracked[i].source == source && !_tracked[i].ended) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Input::FreeIndex() const {
    // With 0 and 2 down the answer is 1. The loop ends because the fingers can occupy no more
    // indices than there are of them; an ended finger's index is free at once.
    for (int index = 0;; ++index) {
        bool used = false;
        for (std::size_t i = 0; i < _fingers.size(); ++i) {
            used = used || (_fingers[i].index == index && !_tracked[i].ended);
        }
        if (!used) {
            return index;
        }
    }
}

void Input::Apply(const RawEvent& event) {
    switch (event.kind) {
    case RawKind::Down:
        Press(event.source, event.position);
        break;
    case RawKind::Move:
        Move(event.source, event.position);
        break;
    case RawKind::Up:
        Release(event.source, event.position);
        break;
    case RawKind::Hover:
        _pointer = event.position;
        break;
    case RawKind::KeyDown: {
        // Only key-down is filtered. Key-up always clears the held flag, so a key pressed before
        // the debug UI took over does not stay held.
        if (const InputCapture* capture = FindCapture();
            capture != nullptr && capture->CapturesKey(event.key)) {
            break; // typed into a debug window
        }
        const auto i = static_cast<std::size_t>(event.key);
        if (i < _keysHeld.size() && event.key != Key::Unknown) {
            // A repeated down for a key already held, as keyboards send while it is kept pressed,
            // raises no second keyPressed.
            const bool repeat = _keysHeld[i];
            _keysHeld[i] = true;
            if (!repeat) {
                _keysPressed[i] = true;
                keyPressed.Invoke(event.key);
            }
        }
        break;
    }
    case RawKind::KeyUp: {
        const auto i = static_cast<std::size_t>(event.key);
        if (i < _keysHeld.size()) {
            _keysHeld[i] = false;
        }
        break;
    }
    }
}

void Input::Press(std::int64_t source, glm::vec2 position) {
    // A second down from a source that is already pressed counts as a move, so one source never
    // owns two live fingers.
    if (FindFinger(source) >= 0) {
        Move(source, position);
        return;
    }
    if (!_multiTouch) {
        for (const auto& tracked : _tracked) {
            if (!tracked.ended) {
                return; // one finger only: a second touch is not reported at all
            }
        }
    }
    _pointer = position;
    Finger finger;
    finger.index = FreeIndex();
    finger.screenPosition = position;
    finger.startScreenPosition = position;
    finger.lastScreenPosition = position;
    if (const InputCapture* capture = FindCapture();
        capture != nullptr && capture->CapturesPointer(position)) {
        // Both flags are set, so code that tests only startedOverUi also keeps this finger from
        // the game.
        finger.startedOverDebugUi = true;
        finger.startedOverUi = true;
    } else {
        PointerHandler* ui = FindPointerHandler();
        finger.startedOverUi = ui != nullptr && ui->OnPointerDown(finger);
    }
    // Keep index order so that GetFingers reads naturally.
    auto at = std::find_if(_fingers.begin(), _fingers.end(),
                           [&](const Finger& f) { return f.index > finger.index; });
    // Taken before the insert, which invalidates the iterator; _tracked needs the same position to
    // stay parallel.
    const auto offset = at - _fingers.begin();
    _fingers.insert(at, finger);
    _tracked.insert(_tracked.begin() + offset, Tracked{source, false});
    // The finger is already listed by now, so a fingerDown handler finds it in GetFingers.
    if (!finger.startedOverUi) {
        fingerDown.Invoke(finger);
    }
}

void Input::Move(std::int64_t source, glm::vec2 position) {
    // Set before the lookup, so a pointer moving without a pressed finger still updates the
    // position. No event goes out here: PollInput reports the final position once, however many
    // moves arrived.
    _pointer = position;
    const int i = FindFinger(source);
    if (i < 0) {
        return;
    }
    _fingers[static_cast<std::size_t>(i)].screenPosition = position;
}

void Input::Release(std::int64_t source, glm::vec2 position) {
    const int i = FindFinger(source);
    if (i < 0) {
        return;
    }
    _pointer = position;
    auto& finger = _fingers[static_cast<std::size_t>(i)];
    finger.screenPosition = position;
    finger.isDown = false;
    // The entry is only marked, so GetFingers shows the released finger for the rest of the frame
    // and the next PollInput removes it.
    _tracked[static_cast<std::size_t>(i)].ended = true;
    const Finger copy = finger;
    if (copy.startedOverDebugUi) {
        return;
    }
    // The release goes to whoever took the press, wherever the finger is now, so each side sees
    // matching down and up events.
    if (copy.startedOverUi) {
        if (PointerHandler* ui = FindPointerHandler()) {
            ui->OnPointerUp(copy);
        }
    } else {
        fingerUp.Invoke(copy);
    }
}

} // namespace engine
