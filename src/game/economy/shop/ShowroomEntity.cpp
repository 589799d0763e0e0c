/*
 * Bobs and turns the shown ball's model on a turntable with one endless sequence that Awake
 * builds. Models are made as children of the turntable, so swapping one leaves the sequence whole
 * and only restarts it. Awake has to run before the first model change, and OnDestroy ends the
 * animation.
 */
#include "game/economy/shop/ShowroomEntity.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"

namespace game {

void ShowroomEntity::Awake() {
    if (fallObjectTransform == nullptr) {
        throw std::logic_error("ShowroomEntity on '" + GetSceneObject().GetName() +
                               "': no turntable was set");
    }
    engine::Transform* table = fallObjectTransform;
    engine::TweenManager& tweens = GetEngine().GetTweens();
    // Up and back down while half a turn is added twice: one full turn per bob.
    engine::Tween bob = tweens.LocalMoveY(*table, BOB_HEIGHT, HALF_PERIOD)
                            .SetEase(engine::Ease::InOutSine)
                            .SetLoops(2, engine::LoopType::Yoyo);
    // Incremental looping carries on from the last end value: 0 to 180 degrees, then 180 to 360.
    // As 360 looks the same as 0, the restart shows no jump.
    engine::Tween turn = tweens
                             .ToFloat([this] { return _turn; },
                                      [this, table](float degrees) {
                                          _turn = degrees;
                                          table->SetLocalEulerAngles({0.0f, degrees, 0.0f});
                                      },
                                      HALF_TURN, HALF_PERIOD)
                             .SetTarget(table)
                             .SetEase(engine::Ease::Linear)
                             .SetLoops(2, engine::LoopType::Incremental);
    _fallObjectAnimation = tweens.CreateSequence();
    // Both parts last 2 times 2 seconds, so they finish together and the sequence repeats every 4
    // seconds, without end because of the -1. The target lets KillByTarget find it.
    _fallObjectAnimation.Append(bob).Join(turn).SetLoops(-1, engine::LoopType::Restart).SetTarget(table);
}

void ShowroomEntity::ChangeFallObjectMesh(const engine::ObjectTemplate& model) {
    if (_currentModel != nullptr) {
        // Hidden at once, gone at the end of the frame: a tap may change the model mid-frame.
        _currentModel->SetActive(false);
        GetEngine().Destroy(*_currentModel);
        _currentModel = nullptr;
    }
    _currentModel = &GetEngine().Instantiate(model, fallObjectTransform);
    _fallObjectAnimation.Restart();
}

void ShowroomEntity::ShowName(const std::string& name) {
    if (nameText != nullptr) {
        nameText->SetText(name);
    }
}

void ShowroomEntity::OnDestroy() {
    if (fallObjectTransform != nullptr) {
        // The turn's setter writes to this component and to the turntable, so it must not run on
        // after the component is gone.
        GetEngine().GetTweens().KillByTarget(fallObjectTransform);
    }
}

} // namespace game
