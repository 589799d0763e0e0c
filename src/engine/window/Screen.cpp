/*
 * Keeps the pixel size and the safe area consistent. A new size is floored at one pixel, cuts a
 * set safe area down to fit, and only then reaches the resized handlers, so they read finished
 * state.
 */
#include "engine/window/Screen.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

void Screen::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == _width && height == _height) {
        return;
    }
    _width = width;
    _height = height;
    // With a stored top edge of 900, a new height of 800 cuts it to 800.
    if (_hasSafeArea) {
        SetSafeArea(_safeArea);
    }
    resized.Invoke(_width, _height);
}

Rect Screen::GetSafeArea() const {
    return _hasSafeArea ? _safeArea : Rect{{0.0f, 0.0f}, GetSize()};
}

void Screen::SetSafeArea(const Rect& safeArea) {
    const glm::vec2 size = GetSize();
    // Built in a local first, because SetSize passes _safeArea itself as the argument.
    Rect clamped{glm::clamp(safeArea.min, glm::vec2(0.0f), size),
                 glm::clamp(safeArea.max, glm::vec2(0.0f), size)};
    // An area wholly off the screen clamps to zero width or height and so counts as unset.
    if (clamped.Width() <= 0.0f || clamped.Height() <= 0.0f) {
        _hasSafeArea = false;
        _safeArea = {};
        return;
    }
    _safeArea = clamped;
    _hasSafeArea = true;
}

} // namespace engine
