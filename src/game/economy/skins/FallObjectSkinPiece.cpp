/*
 * Plays a won piece's rise and spin as two tweens side by side, with a separate timer for the
 * caller's callback.
 */
#include "game/economy/skins/FallObjectSkinPiece.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace game {

void FallObjectSkinPiece::FallObjectPieceAnimation(std::function<void()> done) {
    _pieceTransform = &GetTransform();
    engine::TweenManager& tweens = GetEngine().GetTweens();
    tweens.MoveY(*_pieceTransform, high, RISE_TIME);
    engine::SceneObject* object = &GetSceneObject();
    tweens.RotateBy(*_pieceTransform, {0.0f, 1.0f, 0.0f}, SPIN_DEGREES, SPIN_TIME).OnComplete([object] {
        object->SetActive(false);
    });
    // SPIN_TIME and ANIMATION_TIME are both 4 seconds; change them together, or `done` runs before
    // or after the piece hides.
    Invoke(ANIMATION_TIME, std::move(done));
}

} // namespace game
