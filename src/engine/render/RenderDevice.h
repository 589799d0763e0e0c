#pragma once
// The GPU side of the renderer, present only in windowed runs (headless runs have none and make no
// GL calls). The window creates it once the GL context exists.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

class UiSystem;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // Draws the 3D frame, then the shown canvases of `ui` (when given) over it, into a surface of
    // `width` x `height` pixels. Returns the draw calls issued.
    virtual RenderStats Draw(const RenderFrame& frame, const UiSystem* ui, int width, int height) = 0;
    // The last drawn image as RGBA rows, top row first; empty when nothing was drawn.
    virtual std::vector<std::uint8_t> ReadPixels(int& width, int& height) = 0;
    // Returns once the GPU has done everything asked of it (benchmarks time whole frames so).
    virtual void Finish() {}
    // The GPU's name as the driver gives it (GL_RENDERER); empty when unknown.
    [[nodiscard]] virtual std::string GetRendererName() const { return {}; }
};

} // namespace engine
