#pragma once
// Dear ImGui for the debug windows, in a context of its own: the canvas draws with Dear ImGui draw
// lists too (GlDevice keeps a second context on the canvas font's atlas), so every call here makes
// this context current and gives the previous one back, and this context keeps its own font atlas
// and GL objects. Windowed runs only: create it while the window's GL context is current, destroy
// it before that context.

#include <glm/vec2.hpp>

#include "engine/debug/DebugUiBackend.h"

struct ImFont;
struct ImGuiContext;
struct SDL_Window;
union SDL_Event;

namespace engine {

class ImGuiDebugBackend : public DebugUiBackend {
public:
    // `glContext` is the window's SDL_GLContext. Throws std::runtime_error when the backends fail.
    ImGuiDebugBackend(SDL_Window* window, void* glContext);
    ~ImGuiDebugBackend() override;
    ImGuiDebugBackend(const ImGuiDebugBackend&) = delete;
    ImGuiDebugBackend& operator=(const ImGuiDebugBackend&) = delete;

    // One device event, as the window reads it; Dear ImGui follows the mouse, touches and keys
    // from these.
    void ProcessEvent(const SDL_Event& event);

    [[nodiscard]] bool WantsPointer(glm::vec2 screenPosition) const override;
    [[nodiscard]] bool WantsKeyboard() const override;
    void DrawFrame(const std::vector<DebugWindowEntry>& windows,
                   const std::vector<DebugOverlayEntry>& overlays) override;

private:
    // The latest finger, in window points from the top-left.
    struct Touch {
        glm::vec2 position{0.0f};
        bool active = false;  // a finger plays the mouse in the next frame
        bool pressed = false; // went down since the last frame
        bool held = false;
    };
    void ApplyTouch();

    SDL_Window* _window = nullptr;
    Touch _touch;
    ImGuiContext* _context = nullptr;
    ImFont* _overlayFont = nullptr;     // null without the font file: the default font then
    ImFont* _overlayBoldFont = nullptr; // null without the font file: the regular one then
    bool _drewFrame = false;            // until the first frame, no window is known to be anywhere
};

} // namespace engine
