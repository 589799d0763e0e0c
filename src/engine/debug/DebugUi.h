#pragma once
// The debug windows: developer tools drawn with Dear ImGui in a context of their own, over the 3D
// view and the canvas. The game adds a window with AddWindow and a function that draws it through
// a DebugPanel; the windows show while the debug UI is visible (F1 toggles it, hidden at start).
//
// A press goes to the debug UI first when Dear ImGui wants the pointer there (a window under it,
// or a drag it started), then to the canvas, then to the game (see Input). Headless runs have no
// backend: the system exists and keeps its registrations, draws nothing and makes no GL calls.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/debug/DebugUiBackend.h"
#include "engine/input/Input.h"

namespace engine {

class Engine;
class DebugPanel;

class DebugUi : public EngineSystem, public InputCapture {
public:
    using DrawWindow = std::function<void(DebugPanel&)>;
    static constexpr Key TOGGLE_KEY = Key::F1;

    // Keeps a window shown until it is destroyed or Remove is called. It may outlive the debug
    // UI (a project service torn down after the engine's systems); it then does nothing.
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

    [[nodiscard]] bool IsVisible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }

    // The windowed run attaches Dear ImGui once the window is open and detaches it (null) before
    // the GL context goes.
    void AttachBackend(std::unique_ptr<DebugUiBackend> backend);
    [[nodiscard]] DebugUiBackend* GetBackend() const { return _backend.get(); }

    // -- InputCapture (asked by Input before the canvas): only while windows show
    [[nodiscard]] bool CapturesPointer(glm::vec2 screenPosition) const override;
    [[nodiscard]] bool CapturesKeyboard() const override;

    void PollInput() override; // the toggle key
    void Render() override;    // after the renderer, so the windows lie over everything

private:
    [[nodiscard]] bool IsShowing() const;

    Engine* _engine;
    std::shared_ptr<Registration::Windows> _windows;
    std::unique_ptr<DebugUiBackend> _backend;
    bool _visible = false;
};

} // namespace engine
