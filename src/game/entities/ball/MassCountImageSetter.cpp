/*
 * Updates icon, tint and frame independently: with five sprites and no colours, index 3 changes
 * the icon and leaves its tint, while a negative index changes nothing.
 */
#include "game/entities/ball/MassCountImageSetter.h"

#include "engine/ui/Image.h"

namespace game {

void MassCountImageSetter::SetSprites(int index) {
    if (index < 0) {
        return;
    }
    const auto at = static_cast<std::size_t>(index);
    if (image != nullptr && at < sprites.size()) {
        image->SetSprite(sprites[at]);
    }
    if (image != nullptr && at < colors.size()) {
        image->SetColor(colors[at]);
    }
    if (frameImage != nullptr && at < frameSprites.size()) {
        frameImage->SetSprite(frameSprites[at]);
    }
}

} // namespace game
