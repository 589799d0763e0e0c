#pragma once
// Windowed runs only: turns the shown canvases into Dear ImGui draw commands over the 3D view.
// Masks become stencil changes, added as draw-list callbacks that the GL device carries out; each
// mask's area is marked on its own, so masks of one canvas never clip each other's graphics.

#include <functional>

struct ImDrawList;
struct ImDrawCmd;

namespace engine {

class UiSystem;
struct Sprite;

enum class StencilMode {
    Off,       // draw everywhere
    Increment, // where the stencil holds the reference value, add one; no colour is drawn
    Equal,     // draw only where the stencil holds the reference value
    Clear      // set the whole stencil to 0
};

struct StencilCommand {
    StencilMode mode = StencilMode::Off;
    int reference = 0; // 0 to 255
};

struct UiPaintContext {
    float screenWidth = 540.0f;
    float screenHeight = 960.0f;
    // The texture for a picture sprite (an ImTextureID), or null to draw a placeholder.
    std::function<void*(const Sprite&)> pictureTexture;
};

void PaintUi(const UiSystem& ui, ImDrawList& list, const UiPaintContext& context);

// True for the commands PaintUi adds for masks, with the stencil change they stand for.
[[nodiscard]] bool IsStencilCommand(const ImDrawCmd& command, StencilCommand& stencil);

} // namespace engine
