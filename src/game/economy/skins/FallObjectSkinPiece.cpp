#include "game/economy/skins/FallObjectSkinPiece.h"

#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace game {

engine::Tween FallObjectSkinPiece::FallObjectPieceAnimation() {
    _pieceTransform = &GetTransform();
    engine::TweenManager& tweens = GetEngine().GetTweens();
    tweens.MoveY(*_pieceTransform, high, RISE_TIME);
    engine::SceneObject* object = &GetSceneObject();
    tweens.RotateBy(*_pieceTransform, {0.0f, 1.0f, 0.0f}, SPIN_DEGREES, SPIN_TIME).OnComplete([object] {
        object->SetActive(false);
    });
    _clock = 0.0f;
    return tweens.ToFloat([this] { return _clock; }, [this](float v) { _clock = v; }, 2.0f, ANIMATION_TIME)
        .SetEase(engine::Ease::Linear)
        .SetTarget(static_cast<engine::Component*>(this));
}

} // namespace game
