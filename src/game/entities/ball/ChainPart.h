#pragma once
// Marks a link of a chain inside a ball's model. Nothing reads it during play.

#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class ChainPart : public engine::Component {
public:
    engine::SceneObject* chainPart = nullptr;
};

} // namespace game
