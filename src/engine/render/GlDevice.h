#pragma once
// The OpenGL 3.3 core device: instanced drawing of the renderer's batches, the gradient sky, and
// the UI canvas through Dear ImGui draw lists (with stencil masks). Create it only while a GL
// context is current (the window does); it frees its GL objects on destruction, so destroy it
// before the context.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"

namespace engine {

class GlDevice : public RenderDevice {
public:
    // `assetsDir` resolves relative picture paths of UI sprites.
    explicit GlDevice(std::filesystem::path assetsDir);
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    RenderStats Draw(const RenderFrame& frame, const UiSystem* ui, int width, int height) override;
    std::vector<std::uint8_t> ReadPixels(int& width, int& height) override;
    [[nodiscard]] std::string GetRendererName() const override;
    void Finish() override;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace engine
