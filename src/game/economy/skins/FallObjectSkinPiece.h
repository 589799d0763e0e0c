#pragma once
// One piece of a collectible skin: a hidden object that shows under the level's block while the
// level is played and, when the level is won, rises out of it, spins and disappears.

#include <functional>

#include "engine/scene/Component.h"

namespace game {

class FallObjectSkinPiece : public engine::Component {
public:
    static constexpr float RISE_TIME = 1.0f;
    static constexpr float SPIN_TIME = 4.0f;
    static constexpr float SPIN_DEGREES = 720.0f;
    static constexpr float ANIMATION_TIME = 4.0f;

    // The world height the piece rises to when its level is won.
    float high = 1.0f;

    // Starts the rise (to `high` in a second) and the spin (two turns about the world up axis in
    // four seconds, then hidden), and calls `done` ANIMATION_TIME later, unless the piece goes first.
    void FallObjectPieceAnimation(std::function<void()> done);

private:
    engine::Transform* _pieceTransform = nullptr;
};

} // namespace game
