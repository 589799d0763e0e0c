#pragma once
// One entry of the ball catalogue: the ball's id (the number the progress record stores for owned
// and used balls), the object template a ball is made from, and whether the player owns it. The
// ownership flag is not designer data; the level flow sets it from the saved records.

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/Sprite.h"

namespace game {

struct FallObjectData {
    // A ball's shop class.
    enum class FallObjectTypes { Common = 0, Unique = 1, Legendary = 2 };

    std::int32_t id = 0;
    // The ball's template, registered under "Balls/<name>"; it outlives the catalogue.
    const engine::ObjectTemplate* fallObject = nullptr;
    // The ball's model alone (no body, no effects), registered under "Balls/<name>/Model".
    const engine::ObjectTemplate* model = nullptr;
    // What the shop shows without making a ball: the same values the template's FallObject carries.
    std::string name;
    engine::SpriteRef sprite;
    glm::vec4 iconColour{1.0f}; // the tint the icon is drawn with
    FallObjectTypes fallObjectType = FallObjectTypes::Common;
    bool HasFallObject = false; // owned; set at run time

    [[nodiscard]] std::int32_t Id() const { return id; }
    // The template; throws std::logic_error naming the ball when the entry has none.
    [[nodiscard]] const engine::ObjectTemplate& FallObject() const;
};

} // namespace game
