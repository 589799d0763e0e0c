#include "game/entities/ball/FallObjectController.h"

#include <sstream>

#include "engine/Engine.h"
#include "engine/Timers.h"
#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/entities/ball/FallObject.h"
#include "game/entities/play/FinishController.h"
#include "game/views/CounterPunch.h"

namespace game {

namespace {

// A float as the counter writes it: "2", "2.5".
std::string FormatCount(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

void FallObjectController::Inject(engine::Injector& in) {
    _finishController = &in.Resolve<FinishController>();
    _container = &in.GetContainer();
}

void FallObjectController::IncreaseBallCountObject() {
    if (leftBallText != nullptr) {
        if (engine::Transform* panel = leftBallText->GetTransform().GetParent()) {
            panel->GetSceneObject().SetActive(true);
        }
    }
    _justOnce = true;
    _ballCount += 1.0f;
    PunchBallCountText();
    WriteBallCount();
}

FallObject* FallObjectController::TriggerFalling(float x, float z,
                                                 const engine::ObjectTemplate& fallTemplate) {
    if (!(_ballCount > 0.0f)) {
        return nullptr;
    }
    engine::SceneObject& ball = _container != nullptr ? _container->InstantiateTemplate(fallTemplate)
                                                      : GetEngine().Instantiate(fallTemplate);
    auto* fallObject = ball.GetComponent<FallObject>();
    if (fallObject == nullptr) {
        engine::DestroyImmediate(ball);
        throw std::runtime_error("FallObjectController: template '" + fallTemplate.name +
                                 "' has no FallObject");
    }
    engine::Transform& transform = ball.GetTransform();
    transform.SetPosition({x, transform.GetPosition().y, z});
    SetBallMass(*fallObject);
    fallObject->TriggerFalling(useFeverMode);
    PunchBallCountText();
    _ballCount -= 1.0f;
    WriteBallCount();
    // The level is judged 4 seconds after the last drop: a drop during a wait (a ball added by a
    // video, or one dropped after full collapse) starts the wait anew, so its ball lands first.
    const bool waiting = GetEngine().GetTimers().CancelByOwner(this) > 0;
    if (_ballCount == 0.0f || waiting) {
        TriggerFinish();
    }
    return fallObject;
}

void FallObjectController::TriggerFinish() {
    // Each wait is its own call: the first to end runs the check, later ones find _justOnce off.
    GetEngine().GetTimers().After(FINISH_WAIT, this, [this] {
        if (!_justOnce) {
            return;
        }
        _justOnce = false;
        _finishController->CheckBreakableObject();
    });
}

void FallObjectController::SetBallMass(FallObject& fallObject) {
    fallObject.SetMass(_mass, _speed);
    _mass += _differenceBetweenMass;
}

void FallObjectController::PunchBallCountText() {
    if (leftBallText == nullptr) {
        return;
    }
    PunchCounter(GetEngine().GetTweens(), leftBallText->GetTransform(), PUNCH);
}

void FallObjectController::WriteBallCount() {
    if (leftBallText != nullptr) {
        leftBallText->SetText("x " + FormatCount(_ballCount));
    }
}

} // namespace game
