#pragma once
// Fingers and keys. Mouse buttons and touches become fingers with down, update and up events and a
// screen position in pixels, origin at the bottom-left. The window feeds device events; tests and
// the bot script taps and key presses for given frames. Everything is processed at frame start
// (PollInput), in the order it arrived.
//
// Who gets a press first: the debug UI (the system that implements InputCapture, see DebugUi)
// when Dear ImGui wants the pointer there, then the canvas (the system that implements
// PointerHandler, see UiSystem), then the game. A finger taken by either UI is kept in
// GetFingers() with startedOverUi set, but its events do not reach the game; one the debug UI
// took reaches the canvas neither. A key the debug UI takes (typed into a debug window) reaches no
// one here.
// With multi-touch off only one finger exists at a time; other touches are dropped.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/EngineSystem.h"
#include "engine/util/Event.h"

namespace engine {

class Engine;

enum class Key {
    Unknown,
    Escape,
    Space,
    Enter,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Backquote, // the key left of 1 on a US layout
    Count
};

// "Escape", "A", "F1", ...; "Unknown" for values outside the enumeration.
[[nodiscard]] std::string_view KeyName(Key key);

struct Finger {
    int index = 0;                       // smallest free number when it went down, kept until up
    glm::vec2 screenPosition{0.0f};      // pixels, origin bottom-left
    glm::vec2 startScreenPosition{0.0f}; // where it went down
    glm::vec2 lastScreenPosition{0.0f};  // at the previous frame
    float age = 0.0f;                    // seconds since it went down
    bool isDown = true;                  // false in the up event
    bool startedOverUi = false;          // the UI took the press; the game never hears of it
    bool startedOverDebugUi = false;     // the debug UI took it; the canvas never hears of it either
    [[nodiscard]] glm::vec2 GetScreenDelta() const { return screenPosition - lastScreenPosition; }
};

// The UI's side of a press. Input asks it first; returning true takes the finger for the UI.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool OnPointerDown(const Finger& finger) = 0;
    virtual void OnPointerMove(const Finger& finger) = 0;
    virtual void OnPointerUp(const Finger& finger) = 0;
};

// A layer over the canvas that may take presses and keys before it (the debug windows).
class InputCapture {
public:
    virtual ~InputCapture() = default;
    // Whether a press at this point (pixels, origin bottom-left) is its own.
    [[nodiscard]] virtual bool CapturesPointer(glm::vec2 screenPosition) const = 0;
    // Whether a press of `key` is its own; the layer's own toggle keys stay Input's.
    [[nodiscard]] virtual bool CapturesKey(Key key) const = 0;
};

class Input : public EngineSystem {
public:
    explicit Input(Engine& engine) : _engine(&engine) {}
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // -- the game's view; handlers run inside PollInput, on the main thread
    Event<const Finger&> fingerDown;
    Event<const Finger&> fingerUpdate; // every frame while down, for fingers the game owns
    Event<const Finger&> fingerUp;
    Event<Key> keyPressed;

    [[nodiscard]] bool IsMultiTouchEnabled() const { return _multiTouch; }
    // Turning it off while fingers are down keeps the first of them only from the next press on.
    void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }

    // Fingers now down (and those that went up this frame, with isDown false), by index order.
    [[nodiscard]] const std::vector<Finger>& GetFingers() const { return _fingers; }
    // The mouse position, or the last finger position seen; pixels, origin bottom-left.
    [[nodiscard]] glm::vec2 GetPointerPosition() const { return _pointer; }
    // Pressed during this frame / held now.
    [[nodiscard]] bool GetKeyDown(Key key) const;
    [[nodiscard]] bool GetKey(Key key) const;

    // -- device side: the window backend reports what the devices did; queued until PollInput
    void DeviceFingerDown(std::int64_t deviceId, glm::vec2 screenPosition);
    void DeviceFingerMove(std::int64_t deviceId, glm::vec2 screenPosition);
    void DeviceFingerUp(std::int64_t deviceId, glm::vec2 screenPosition);
    void DevicePointerMove(glm::vec2 screenPosition); // hover, no finger down
    void DeviceKeyDown(Key key);
    void DeviceKeyUp(Key key);

    // -- scripting: events for the frame whose Time::frameCount is `frame` (the first RunFrame is
    // frame 1; a frame already past means the next one). A tap presses on `frame` and releases
    // one frame later.
    void QueueTap(glm::vec2 screenPoint, long frame);
    void QueueTap(glm::vec2 screenPoint); // on the next frame
    void QueueFingerDown(int scriptId, glm::vec2 screenPoint, long frame);
    void QueueFingerMove(int scriptId, glm::vec2 screenPoint, long frame);
    void QueueFingerUp(int scriptId, glm::vec2 screenPoint, long frame);
    void QueueKeyPress(Key key, long frame); // down on `frame`, up one frame later
    [[nodiscard]] bool HasQueuedEvents() const { return !_script.empty(); }

    void PollInput() override;

private:
    enum class RawKind { Down, Move, Up, Hover, KeyDown, KeyUp };
    struct RawEvent {
        RawKind kind = RawKind::Down;
        std::int64_t source = 0; // device or script finger id
        glm::vec2 position{0.0f};
        Key key = Key::Unknown;
    };
    struct ScriptedEvent {
        long frame = 0;
        std::uint64_t order = 0; // keeps queue order among events of one frame
        RawEvent event;
    };
    struct Tracked {
        std::int64_t source = 0;
        bool ended = false;
    };

    void Apply(const RawEvent& event);
    void Press(std::int64_t source, glm::vec2 position);
    void Move(std::int64_t source, glm::vec2 position);
    void Release(std::int64_t source, glm::vec2 position);
    [[nodiscard]] int FindFinger(std::int64_t source) const;
    [[nodiscard]] int FreeIndex() const;
    [[nodiscard]] long CurrentFrame() const;
    void QueueScripted(long frame, RawEvent event);
    [[nodiscard]] PointerHandler* FindPointerHandler() const;
    [[nodiscard]] InputCapture* FindCapture() const;

    Engine* _engine;
    bool _multiTouch = true;
    glm::vec2 _pointer{0.0f};
    std::vector<Finger> _fingers;
    std::vector<Tracked> _tracked; // parallel to _fingers
    std::vector<RawEvent> _deviceQueue;
    std::vector<ScriptedEvent> _script;
    std::vector<RawEvent> _batchScratch;
    std::vector<ScriptedEvent> _dueScratch;
    std::vector<ScriptedEvent> _laterScratch;
    std::vector<Finger> _heldScratch;
    std::uint64_t _scriptOrder = 0;
    std::vector<bool> _keysHeld = std::vector<bool>(static_cast<std::size_t>(Key::Count), false);
    std::vector<bool> _keysPressed = std::vector<bool>(static_cast<std::size_t>(Key::Count), false);
};

} // namespace engine
