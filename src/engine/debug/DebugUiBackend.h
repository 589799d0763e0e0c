#pragma once
// The drawing side of the debug UI: Dear ImGui in the window (ImGuiDebugBackend). Headless runs
// have none; tests give a fake one to play "Dear ImGui wants the mouse".

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class DebugOverlay;
class DebugPanel;

struct DebugWindowEntry {
    std::string title;
    std::shared_ptr<const std::function<void(DebugPanel&)>> draw;
};

struct DebugOverlayEntry {
    std::shared_ptr<const std::function<void(DebugOverlay&)>> draw;
};

class DebugUiBackend {
public:
    virtual ~DebugUiBackend() = default;
    // Whether Dear ImGui takes a press at this point (pixels, origin bottom-left).
    [[nodiscard]] virtual bool WantsPointer(glm::vec2 screenPosition) const = 0;
    [[nodiscard]] virtual bool WantsKeyboard() const = 0;
    // One frame of the overlays and, over them, the debug windows (none while they are hidden),
    // drawn over everything else.
    virtual void DrawFrame(const std::vector<DebugWindowEntry>& windows,
                           const std::vector<DebugOverlayEntry>& overlays) = 0;
};

} // namespace engine
