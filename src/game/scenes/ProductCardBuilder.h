#pragma once
// The shop's product card templates (portrait, a card 146 x 146): the ball's picture on a disc,
// the lock over it, the gold selection frame behind the card; a common card's price tag (part of
// its lock), a unique card's "FREE" video button and a legendary card's video button with its
// count. Each card's button is bound to the card's OnClickTheButton, a video button to its
// OnClickTheWatchAdButton.

#include <glm/vec2.hpp>

#include "game/scenes/UiBuilding.h"

namespace engine {
class Resources;
}

namespace game {

inline constexpr glm::vec2 PRODUCT_CARD_SIZE{146.0f, 146.0f};
inline constexpr const char* COMMON_PRODUCT_CARD_PATH = "Shop/CommonProductCard";
inline constexpr const char* UNIQUE_PRODUCT_CARD_PATH = "Shop/UniqueProductCard";
inline constexpr const char* LEGENDARY_PRODUCT_CARD_PATH = "Shop/LegendaryProductCard";

// Registers the three templates under their paths, once per Resources (later calls keep them).
void RegisterProductCardTemplates(engine::Resources& resources, const ui_building::Translate& translate);

} // namespace game
