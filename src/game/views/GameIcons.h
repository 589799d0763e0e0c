#pragma once
// The game's drawn icons, made of the engine's sprite parts: the coin, the plain ball of the HUD
// and the buttons, and each catalogue ball's own icon drawn after its shape (a die with its pips,
// a bomb with its fuse, ...). Parts are shaded against the image's colour, so an icon takes the
// colour it is drawn in (the ball's icon colour, or black for a silhouette).

#include <string>

#include "engine/ui/Sprite.h"
#include "game/entities/ball/BallCatalogue.h"

namespace game::icons {

[[nodiscard]] engine::SpriteRef Coin();
[[nodiscard]] engine::SpriteRef Ball();
// The icon of a ball of `mesh`, named `name`.
[[nodiscard]] engine::SpriteRef OfBall(BallMesh mesh, std::string name);

} // namespace game::icons
