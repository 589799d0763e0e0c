#pragma once
// What an image shows: a shape the UI draws itself (a coin, a ball, a lock, a play-video sign, ...)
// or a picture file from assets/. Sprites are shared, immutable and compared by identity.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

enum class SpriteShape {
    Rectangle,
    RoundedRectangle, // corners rounded by cornerRadius (fraction of the shorter side)
    Circle,
    Ring,
    Coin,
    Ball,
    Lock,
    PlayVideo,
    Gear,
    Star,
    Check,
    Cross,
    Arrow, // points right
    Hand,  // a pointing finger tip, for tap hints
    Picture
};

struct Sprite {
    std::string name;
    SpriteShape shape = SpriteShape::Rectangle;
    float cornerRadius = 0.25f;        // RoundedRectangle
    std::filesystem::path picturePath; // Picture: absolute, or relative to the assets folder

    [[nodiscard]] static std::shared_ptr<const Sprite> Make(SpriteShape shape, std::string name = {});
    [[nodiscard]] static std::shared_ptr<const Sprite> MakeRounded(float cornerRadius, std::string name = {});
    [[nodiscard]] static std::shared_ptr<const Sprite> MakePicture(std::filesystem::path path,
                                                                   std::string name = {});
};

using SpriteRef = std::shared_ptr<const Sprite>;

} // namespace engine
