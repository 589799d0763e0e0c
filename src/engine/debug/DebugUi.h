#pragma once
// The debug windows: developer tools drawn with Dear ImGui in a context of their own, over the 3D
// view and the canvas. The game adds a window with AddWindow and a function that draws it through
// a DebugPanel; the windows show while the debug UI is visible (F1 or the backquote key toggles
// it, hidden at start). Overlays (AddOverlay) draw every frame, shown windows or not.
//
// The debug UI works only when enabled: a release run enables it with the program's debug
// switch (EngineOptions::debugTools); disabled, the toggle keys do nothing and nothing draws.
//
// A press goes to the debug UI first when Dear ImGui wants the pointer there (a window under it,
// or a drag it started), or anywhere while it takes all input (SetTakesAllInput), then to the
// canvas, then to the game (see Input). Headless runs have no backend: the system exists and
// keeps its registrations, draws nothing, takes no input and makes no GL calls.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/debug/DebugUiBackend.h"
#include "engine/input/Input.h"

namespace engine {

class Engine;
class DebugOverlay;
class DebugPanel;

class DebugUi : public EngineSystem, public InputCapture {
public:
    using DrawWindow = std::function<void(DebugPanel&)>;
    using DrawOverlay = std::function<void(DebugOverlay&)>;
    static constexpr Key TOGGLE_KEY = Key::F1;
    static constexpr Key SECOND_TOGGLE_KEY = Key::Backquote;
    [[nodiscard]] static bool IsToggleKey(Key key) { return key == TOGGLE_KEY || key == SECOND_TOGGLE_KEY; }

    // Keeps a window or an overlay shown until it is destroyed or Remove is called. It may
    // outlive the debug UI (a project service torn down after the engine's systems); it then
    // does nothing.
    class Registration {
    public:
        Registration() = default;
        ~Registration() { Remove(); }
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        void Remove();
        [[nodiscard]] bool IsActive() const;

    private:
        friend class DebugUi;
        struct Windows;
        Registration(std::weak_ptr<Windows> windows, long id) : _windows(std::move(windows)), _id(id) {}
        std::weak_ptr<Windows> _windows;
        long _id = 0;
    };

    explicit DebugUi(Engine& engine);
    ~DebugUi() override;
    DebugUi(const DebugUi&) = delete;
    DebugUi& operator=(const DebugUi&) = delete;

    // Adds a window titled `title` that `draw` fills every frame it shows; windows draw in the
    // order they were added. A window may add or remove windows while it draws; that takes
    // effect from the next frame.
    [[nodiscard]] Registration AddWindow(std::string title, DrawWindow draw);
    [[nodiscard]] std::size_t GetWindowCount() const;
    // Adds an overlay that `draw` fills every frame while the debug UI is enabled, under the
    // windows; overlays draw in the order they were added.
    [[nodiscard]] Registration AddOverlay(DrawOverlay draw);
    [[nodiscard]] std::size_t GetOverlayCount() const;

    // Off at start unless the engine was made with EngineOptions::debugTools.
    [[nodiscard]] bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    // Whether the windows are toggled on (they show only while enabled, with a backend).
    [[nodiscard]] bool IsVisible() const { return _enabled && _visible; }
    void SetVisible(bool visible) { _visible = visible; }
    // Whether windows are on the screen now: enabled, visible, a backend and a window.
    [[nodiscard]] bool IsShowing() const;
    // While the windows show, every press and every key but the toggle keys is Dear ImGui's, not
    // only those over a window: the game hears nothing while a console is open.
    void SetTakesAllInput(bool takesAll) { _takesAllInput = takesAll; }
    [[nodiscard]] bool TakesAllInput() const { return _takesAllInput; }

    // The windowed run attaches Dear ImGui once the window is open and detaches it (null) before
    // the GL context goes.
    void AttachBackend(std::unique_ptr<DebugUiBackend> backend);
    [[nodiscard]] DebugUiBackend* GetBackend() const { return _backend.get(); }

    // -- InputCapture (asked by Input before the canvas): only while windows show
    [[nodiscard]] bool CapturesPointer(glm::vec2 screenPosition) const override;
    [[nodiscard]] bool CapturesKey(Key key) const override;

    void PollInput() override; // the toggle keys
    void Render() override;    // after the renderer, so the windows lie over everything

private:
    Engine* _engine;
    std::shared_ptr<Registration::Windows> _windows;
    std::unique_ptr<DebugUiBackend> _backend;
    bool _enabled = false;
    bool _visible = false;
    bool _takesAllInput = false;
};

} // namespace engine
