/*
 * Builds UI pieces in two stages: Child, Pinned and Stretched make the object, and the other
 * builders add graphics to an object they are given. Variants call the plainer function first and
 * then change one setting, so an edit to Child, Decor or Label reaches them too. Nothing is
 * remembered between calls.
 */
#include "game/scenes/UiBuilding.h"

#include "engine/i18n/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::ui_building {

Translate TranslatorOf(const engine::Localization& localization) {
    // The function holds a reference, not a copy, so it must not be called after the localization
    // is destroyed.
    return [&localization](const char* term) { return localization.Translate(term); };
}

engine::SceneObject& Child(engine::SceneObject& parent, std::string name) {
    return parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
}

engine::SceneObject& Pinned(engine::SceneObject& parent, std::string name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size) {
    auto& object = Child(parent, std::move(name));
    object.AddComponent<engine::RectTransform>().SetPinned(anchor, position, size);
    return object;
}

engine::SceneObject& Stretched(engine::SceneObject& parent, std::string name, glm::vec2 offsetMin,
                               glm::vec2 offsetMax) {
    auto& object = Child(parent, std::move(name));
    object.AddComponent<engine::RectTransform>().SetStretched(offsetMin, offsetMax);
    return object;
}

engine::Image& Decor(engine::SceneObject& object, engine::SpriteRef sprite, glm::vec4 colour) {
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.SetColor(colour);
    // Left on, a picture lying over a button could catch the press meant for it.
    image.raycastTarget = false;
    return image;
}

engine::Image& FittedDecor(engine::SceneObject& object, engine::SpriteRef sprite, glm::vec4 colour) {
    auto& image = Decor(object, std::move(sprite), colour);
    image.preserveAspect = true;
    return image;
}

engine::Text& Label(engine::SceneObject& object, std::string text, float size, glm::vec4 colour) {
    auto& label = object.AddComponent<engine::Text>(std::move(text));
    label.fontSize = size;
    label.SetColor(colour);
    return label;
}

engine::Text& LineLabel(engine::SceneObject& object, std::string text, float size, glm::vec4 colour) {
    auto& label = Label(object, std::move(text), size, colour);
    label.wordWrap = false;
    return label;
}

engine::Button& RoundedButton(engine::SceneObject& object, glm::vec4 colour, float radius) {
    // Decor is not reused here because it turns raycastTarget off, and the button needs this image
    // to receive its presses.
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = engine::Sprite::MakeRounded(radius);
    image.SetColor(colour);
    return object.AddComponent<engine::Button>();
}

} // namespace game::ui_building
