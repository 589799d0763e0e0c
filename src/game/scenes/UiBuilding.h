#pragma once
// The small pieces every screen builder lays its objects out with, so that all screens make their
// objects, pictures and texts the same way.

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class Image;
class Localization;
class SceneObject;
class Text;
} // namespace engine

namespace game::ui_building {

inline constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};

using Translate = std::function<std::string(const char*)>;

// Translates a term with the run's localization, which outlives every scene.
Translate TranslatorOf(const engine::Localization& localization);

// A new object under parent.
engine::SceneObject& Child(engine::SceneObject& parent, std::string name);

// A child of a fixed size, placed from an anchor of its parent.
engine::SceneObject& Pinned(engine::SceneObject& parent, std::string name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size);

// A child covering its parent, inset by the offsets.
engine::SceneObject& Stretched(engine::SceneObject& parent, std::string name,
                               glm::vec2 offsetMin = {0.0f, 0.0f}, glm::vec2 offsetMax = {0.0f, 0.0f});

// A picture that takes no presses.
engine::Image& Decor(engine::SceneObject& object, engine::SpriteRef sprite, glm::vec4 colour);

// A picture that takes no presses and keeps its own aspect.
engine::Image& FittedDecor(engine::SceneObject& object, engine::SpriteRef sprite, glm::vec4 colour);

// A text that breaks between words at its rectangle's width.
engine::Text& Label(engine::SceneObject& object, std::string text, float size, glm::vec4 colour = WHITE);

// A text kept on one line.
engine::Text& LineLabel(engine::SceneObject& object, std::string text, float size, glm::vec4 colour = WHITE);

// A rounded picture that takes presses, with the button on it; the caption is the caller's.
engine::Button& RoundedButton(engine::SceneObject& object, glm::vec4 colour, float radius);

} // namespace game::ui_building
