/*
 * Factories that fill a fresh, still mutable Sprite and hand it out as pointer to const, leaving
 * fields they do not set at their defaults.
 */
#include "engine/ui/Sprite.h"

#include <utility>

namespace engine {

std::shared_ptr<const Sprite> Sprite::Make(SpriteShape shape, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->shape = shape;
    sprite->name = std::move(name);
    return sprite;
}

std::shared_ptr<const Sprite> Sprite::MakeRounded(float cornerRadius, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->shape = SpriteShape::RoundedRectangle;
    // Kept within 0 to 0.5, since at half the shorter side the roundings meet: 0.8 becomes 0.5, -1
    // becomes 0.
    sprite->cornerRadius = cornerRadius < 0.0f ? 0.0f : (cornerRadius > 0.5f ? 0.5f : cornerRadius);
    sprite->name = std::move(name);
    return sprite;
}

std::shared_ptr<const Sprite> Sprite::MakePicture(std::filesystem::path path, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->shape = SpriteShape::Picture;
    // Must read path before the next line moves it away; with no name given, icons/coin.png is
    // named coin.
    sprite->name = name.empty() ? path.stem().string() : std::move(name);
    sprite->picturePath = std::move(path);
    return sprite;
}

std::shared_ptr<const Sprite> Sprite::MakeDrawing(std::vector<SpritePart> parts, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->shape = SpriteShape::Drawing;
    sprite->parts = std::move(parts);
    sprite->name = std::move(name);
    return sprite;
}

} // namespace engine
