#pragma once
// What a debug window draws with. The game names no third-party library, so its debug windows draw
// through this small set of widgets; the windowed run turns them into Dear ImGui calls. Each call
// returning bool says whether the player changed the value (or pressed the button) this frame.

#include <string_view>

namespace engine {

class DebugPanel {
public:
    virtual ~DebugPanel() = default;
    virtual void Text(std::string_view text) = 0;
    virtual bool Button(std::string_view label) = 0;
    virtual bool Checkbox(std::string_view label, bool& value) = 0;
    virtual bool InputInt(std::string_view label, int& value) = 0;
    virtual bool SliderFloat(std::string_view label, float& value, float min, float max) = 0;
    virtual void SameLine() = 0; // the next widget goes on the same line
    virtual void Separator() = 0;
    // True in the first frame the window shows after it was hidden (the moment to refresh fields
    // from the values they edit).
    [[nodiscard]] virtual bool IsAppearing() const = 0;
};

} // namespace engine
