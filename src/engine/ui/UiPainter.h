#pragma once
// Windowed runs only: turns the shown canvases into Dear ImGui draw commands over the 3D view.
// Masks become stencil changes, added as draw-list callbacks that the GL device carries out.

#include <functional>

struct ImDrawList;
struct ImDrawCmd;

namespace engine {

class UiSystem;
struct Sprite;

enum class StencilMode {
    Off,     // draw everywhere
    Write,   // mark the stencil where shapes are drawn, drawing no colour
    Inside,  // draw only where marked
    Outside, // draw only where not marked
    Clear    // unmark everything
};

struct UiPaintContext {
    float screenWidth = 540.0f;
    float screenHeight = 960.0f;
    // The texture for a picture sprite (an ImTextureID), or null to draw a placeholder.
    std::function<void*(const Sprite&)> pictureTexture;
};

void PaintUi(const UiSystem& ui, ImDrawList& list, const UiPaintContext& context);

// True for the commands PaintUi adds for masks, with the stencil change they stand for.
[[nodiscard]] bool IsStencilCommand(const ImDrawCmd& command, StencilMode& mode);

} // namespace engine
