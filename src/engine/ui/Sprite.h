#pragma once
// What an image shows: a shape the UI draws itself (a circle, a lock, a play-video sign, ...), a
// figure the caller draws from convex parts (see SpriteDrawing), or a picture file from assets/.
// Sprites are shared, immutable and compared by identity.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// One convex piece of a drawn figure, in the figure's unit frame: (0, 0) the element's centre, 1
// the radius of the largest circle centred in it, y up. Later parts are drawn over earlier ones.
struct SpritePart {
    std::vector<glm::vec2> polygon; // convex, counter-clockwise
    glm::vec4 shade{1.0f};          // multiplies the image colour
    bool fixedColor = false;        // use shade as it is (keeping the image's alpha)
};

enum class SpriteShape {
    Rectangle,
    RoundedRectangle, // corners rounded by cornerRadius (fraction of the shorter side)
    Circle,
    Ring,
    Lock,
    PlayVideo,
    Gear,
    Star,
    Check,
    Cross,
    Arrow, // points right
    Hand,  // a pointing finger tip, for tap hints
    Picture,
    Drawing // the sprite's own parts
};

struct Sprite {
    std::string name;
    SpriteShape shape = SpriteShape::Rectangle;
    float cornerRadius = 0.25f;        // RoundedRectangle
    std::filesystem::path picturePath; // Picture: absolute, or relative to the assets folder
    std::vector<SpritePart> parts;     // Drawing

    [[nodiscard]] static std::shared_ptr<const Sprite> Make(SpriteShape shape, std::string name = {});
    [[nodiscard]] static std::shared_ptr<const Sprite> MakeRounded(float cornerRadius, std::string name = {});
    [[nodiscard]] static std::shared_ptr<const Sprite> MakePicture(std::filesystem::path path,
                                                                   std::string name = {});
    [[nodiscard]] static std::shared_ptr<const Sprite> MakeDrawing(std::vector<SpritePart> parts,
                                                                   std::string name = {});
};

using SpriteRef = std::shared_ptr<const Sprite>;

} // namespace engine
