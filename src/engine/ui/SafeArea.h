#pragma once
// Fits its object's RectTransform to the screen's safe area (no notch, no rounded corner over it):
// anchors set to the safe area as fractions of the screen, offsets zero. Refresh re-fits when the
// screen or its safe area changed since the last fit.

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class SafeArea : public Component {
public:
    bool conformX = true;
    bool conformY = true;

    // Re-fits if anything changed; returns true when it did.
    bool Refresh();

protected:
    void Awake() override { Refresh(); }

private:
    Rect _lastSafeArea{};
    glm::vec2 _lastScreen{0.0f};
    bool _fitted = false;
};

} // namespace engine
