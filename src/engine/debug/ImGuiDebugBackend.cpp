#include "engine/debug/ImGuiDebugBackend.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>

#include "engine/debug/DebugOverlay.h"
#include "engine/debug/DebugPanel.h"

namespace engine {

namespace {

constexpr float WINDOW_WIDTH = 260.0f; // points; wide enough for a label and a number field
// The overlay's bold face; Dear ImGui's own font has no bold, and its size stays sharp when the
// face is baked at the size overlays use most.
constexpr const char* BOLD_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* REGULAR_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float OVERLAY_FONT_SIZE = 24.0f;

// Makes a context current for one scope and gives the previous one back.
class ContextScope {
public:
    explicit ContextScope(ImGuiContext* context) : _previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(_previous); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* _previous;
};

// Dear ImGui wants labels ending in a NUL.
class ImGuiPanel : public DebugPanel {
public:
    void Text(std::string_view text) override {
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
    }
    bool Button(std::string_view label) override { return ImGui::Button(Label(label)); }
    bool Checkbox(std::string_view label, bool& value) override {
        return ImGui::Checkbox(Label(label), &value);
    }
    bool InputInt(std::string_view label, int& value) override {
        return ImGui::InputInt(Label(label), &value);
    }
    bool SliderFloat(std::string_view label, float& value, float min, float max) override {
        return ImGui::SliderFloat(Label(label), &value, min, max);
    }
    void SameLine() override { ImGui::SameLine(); }
    void Separator() override { ImGui::Separator(); }
    [[nodiscard]] bool IsAppearing() const override { return ImGui::IsWindowAppearing(); }

private:
    const char* Label(std::string_view label) {
        _label.assign(label);
        return _label.c_str();
    }
    std::string _label;
};

// Overlay text on Dear ImGui's foreground list: over the windows' background, never taking input.
class ImGuiOverlay : public DebugOverlay {
public:
    ImGuiOverlay(ImFont* regular, ImFont* bold) : _regular(regular), _bold(bold) {}
    void Label(glm::vec2 topLeft, glm::vec2 size, std::string_view text,
               const DebugTextStyle& style) override {
        ImFont* font = style.bold && _bold != nullptr ? _bold : _regular;
        const ImVec4 clip(topLeft.x, topLeft.y, topLeft.x + size.x, topLeft.y + size.y);
        const ImU32 color = ImGui::ColorConvertFloat4ToU32(
            ImVec4(style.color.r, style.color.g, style.color.b, style.color.a));
        ImGui::GetForegroundDrawList()->AddText(font, style.fontSize, ImVec2(topLeft.x, topLeft.y), color,
                                                text.data(), text.data() + text.size(), 0.0f, &clip);
    }

private:
    ImFont* _regular;
    ImFont* _bold;
};

ImFont* AddFontIfPresent(ImGuiIO& io, const char* path, float size) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        return nullptr;
    }
    return io.Fonts->AddFontFromFileTTF(path, size);
}

} // namespace

ImGuiDebugBackend::ImGuiDebugBackend(SDL_Window* window, void* glContext) : _window(window) {
    const ContextScope scope(nullptr);
    // Its own font atlas: the canvas's atlas belongs to the canvas's context.
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini next to the player's files
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // The windows keep Dear ImGui's own font (added first, so it is the default); the overlays
    // get DejaVu Sans at their size, falling back to the default font without it.
    io.Fonts->AddFontDefault();
    _overlayFont = AddFontIfPresent(io, REGULAR_FONT_PATH, OVERLAY_FONT_SIZE);
    _overlayBoldFont = AddFontIfPresent(io, BOLD_FONT_PATH, OVERLAY_FONT_SIZE);
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        ImGui::DestroyContext(_context);
        throw std::runtime_error("the debug UI cannot use the window (Dear ImGui's SDL backend)");
    }
#if defined(__EMSCRIPTEN__)
    constexpr const char* GLSL_VERSION = "#version 300 es"; // WebGL 2
#else
    constexpr const char* GLSL_VERSION = "#version 330 core";
#endif
    if (!ImGui_ImplOpenGL3_Init(GLSL_VERSION)) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(_context);
        throw std::runtime_error("the debug UI cannot draw (Dear ImGui's OpenGL backend)");
    }
}

ImGuiDebugBackend::~ImGuiDebugBackend() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(_context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(_context);
    ImGui::SetCurrentContext(previous != _context ? previous : nullptr);
}

void ImGuiDebugBackend::ProcessEvent(const SDL_Event& event) {
    const ContextScope scope(_context);
    ImGui_ImplSDL2_ProcessEvent(&event);
    // Dear ImGui's SDL backend reads only the mouse, and the window asks SDL for touches as
    // fingers alone: a finger plays the mouse here.
    if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(_window, &width, &height);
        _touch.position = {event.tfinger.x * static_cast<float>(width),
                           event.tfinger.y * static_cast<float>(height)};
        _touch.active = true;
        _touch.pressed = _touch.pressed || event.type == SDL_FINGERDOWN;
        _touch.held = event.type != SDL_FINGERUP;
    }
}

void ImGuiDebugBackend::ApplyTouch() {
    if (!_touch.active) {
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(_touch.position.x, _touch.position.y);
    // A tap shorter than a frame still counts as held for one frame, so its click is not lost.
    io.MouseDown[0] = _touch.pressed || _touch.held;
    _touch.pressed = false;
    // After the frame that saw the finger go up, the mouse is Dear ImGui's own again.
    _touch.active = io.MouseDown[0];
}

bool ImGuiDebugBackend::WantsPointer(glm::vec2 screenPosition) const {
    if (!_drewFrame) {
        return false;
    }
    const ContextScope scope(_context);
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantCaptureMouse) {
        return true; // over a window, or dragging one
    }
    // A touch moves no mouse, so Dear ImGui may not know the finger is over a window yet: look
    // at where the windows of the last frame lie. Pixels from the bottom to points from the top.
    const ImVec2 scale(io.DisplayFramebufferScale.x > 0.0f ? io.DisplayFramebufferScale.x : 1.0f,
                       io.DisplayFramebufferScale.y > 0.0f ? io.DisplayFramebufferScale.y : 1.0f);
    const ImVec2 point(screenPosition.x / scale.x, io.DisplaySize.y - screenPosition.y / scale.y);
    for (const ImGuiWindow* window : _context->Windows) {
        if (window->Active && !window->Hidden && !window->IsFallbackWindow &&
            window->Rect().Contains(point)) {
            return true;
        }
    }
    return false;
}

bool ImGuiDebugBackend::WantsKeyboard() const {
    const ContextScope scope(_context);
    return ImGui::GetIO().WantCaptureKeyboard;
}

void ImGuiDebugBackend::DrawFrame(const std::vector<DebugWindowEntry>& windows,
                                  const std::vector<DebugOverlayEntry>& overlays) {
    const ContextScope scope(_context);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ApplyTouch();
    ImGui::NewFrame();
    ImGuiOverlay overlay(_overlayFont != nullptr ? _overlayFont : ImGui::GetFont(), _overlayBoldFont);
    for (const auto& entry : overlays) {
        (*entry.draw)(overlay);
    }
    ImGuiPanel panel;
    float y = 10.0f;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // The index keeps two windows of one title apart.
        const std::string id = windows[i].title + "##debug" + std::to_string(i);
        ImGui::SetNextWindowPos(ImVec2(10.0f, y), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(WINDOW_WIDTH, 0.0f), ImGuiCond_FirstUseEver); // 0: fit the height
        y += 40.0f;
        if (ImGui::Begin(id.c_str())) {
            (*windows[i].draw)(panel);
        }
        ImGui::End();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    _drewFrame = true;
}

} // namespace engine
