#pragma once
// The program's window: SDL2 with an OpenGL 3.3 core context (with a stencil buffer for UI masks),
// portrait by default, resizable and high-DPI aware. It turns mouse, touch, key and window events
// into Input and Screen updates. One window per program.

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Input;
class Screen;

struct WindowSettings {
    int width = 540; // window points; the drawable may have more pixels on a dense display
    int height = 960;
    std::string title; // the program names its window
    bool vsync = true;
    bool resizable = true;
};

class Window {
public:
    // Null, with `error` set to one line, when there is no display or no usable GL 3.3.
    [[nodiscard]] static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Moves the pending device events into `input` and `screen` (either may be null); false once
    // the window was asked to close. The event tap, when set, sees every event first.
    bool PumpEvents(Input* input, Screen* screen);
    // For a layer that reads the devices itself (the debug windows' Dear ImGui).
    void SetEventTap(std::function<void(const SDL_Event&)> tap) { _eventTap = std::move(tap); }
    [[nodiscard]] SDL_Window* GetSdlWindow() const;
    [[nodiscard]] void* GetGlContext() const; // the SDL_GLContext
    // Shows what was drawn since the last call.
    void Present();
    [[nodiscard]] bool HasVsync() const { return _vsync; }
    void GetDrawableSize(int& width, int& height) const;
    // Seconds since some fixed point, for frame timing.
    [[nodiscard]] double GetSeconds() const;
    void Sleep(double seconds) const;

private:
    Window() = default;
    struct Handles;
    std::unique_ptr<Handles> _handles;
    bool _vsync = false;
    bool _mouseDown = false;
    std::function<void(const SDL_Event&)> _eventTap;
};

} // namespace engine
