#pragma once
// What a debug overlay draws with: text straight on the screen, over the 3D view and the canvas,
// without a window around it (a frame-rate readout). The windowed run draws it with Dear ImGui.

#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct DebugTextStyle {
    float fontSize = 13.0f; // points
    glm::vec4 color{1.0f};  // straight alpha
    bool bold = false;
};

class DebugOverlay {
public:
    virtual ~DebugOverlay() = default;
    // `text` from the top-left corner of the rectangle at `topLeft` (points, origin top-left) of
    // `size`, cut off at its edges.
    virtual void Label(glm::vec2 topLeft, glm::vec2 size, std::string_view text,
                       const DebugTextStyle& style) = 0;
};

} // namespace engine
