#pragma once
// The drawable surface as the game sees it: its size in pixels, the safe area (the part no notch or
// rounded corner covers) and the pixel density. Headless runs keep the portrait default; the window
// updates it when it opens and on every resize.

#include <glm/vec2.hpp>

#include "engine/EngineSystem.h"
#include "engine/ui/Rect.h"
#include "engine/util/Event.h"

namespace engine {

class Screen : public EngineSystem {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    Screen() = default;
    Screen(int width, int height) { SetSize(width, height); }

    [[nodiscard]] int GetWidth() const { return _width; }
    [[nodiscard]] int GetHeight() const { return _height; }
    [[nodiscard]] glm::vec2 GetSize() const {
        return {static_cast<float>(_width), static_cast<float>(_height)};
    }
    // Sizes below one pixel become one pixel. The safe area follows unless one was set.
    void SetSize(int width, int height);

    // Pixels, origin bottom-left; the whole screen unless a device reported less.
    [[nodiscard]] Rect GetSafeArea() const;
    // Clamped to the screen; an empty rectangle restores the whole screen.
    void SetSafeArea(const Rect& safeArea);

    // Drawable pixels per window point (2 on a high-density display).
    [[nodiscard]] float GetDpiScale() const { return _dpiScale; }
    void SetDpiScale(float scale) { _dpiScale = scale > 0.0f ? scale : 1.0f; }

    Event<int, int> resized; // width, height in pixels; after the new size is in place

private:
    int _width = DEFAULT_WIDTH;
    int _height = DEFAULT_HEIGHT;
    Rect _safeArea{};
    bool _hasSafeArea = false;
    float _dpiScale = 1.0f;
};

} // namespace engine
