#pragma once
// The icon of the ball in use next to the mass label: one sprite and one frame sprite per ball id.

#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
}

namespace game {

class MassCountImageSetter : public engine::Component {
public:
    std::vector<engine::SpriteRef> sprites;      // indexed by ball id
    std::vector<engine::SpriteRef> frameSprites; // indexed by ball id
    std::vector<glm::vec4> colors;               // optional tint of `image` per ball id
    engine::Image* image = nullptr;
    engine::Image* frameImage = nullptr;

    // Shows the sprites (and tint) of ball `index`; an index past a list leaves its image as it is.
    void SetSprites(int index);
};

} // namespace game
