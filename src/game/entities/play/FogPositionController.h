#pragma once
// Moves the fog between its close marker (while a level is played) and its far marker (when the
// player leaves a won level).

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace game {

class FogPositionController : public engine::Component {
public:
    static constexpr float ZOOM_TIME = 1.0f;
    static constexpr float REMOVE_TIME = 2.0f;

    engine::Transform* closeReferenceTransform = nullptr;
    engine::Transform* farReferenceTransform = nullptr;

    // At the close marker at once.
    void ResetFogPosition();
    // To the close marker in 1 second.
    void ZoomFog();
    // To the far marker in 2 seconds; the tween is returned.
    engine::Tween RemoveFog();
};

} // namespace game
