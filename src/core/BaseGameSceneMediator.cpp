/*
 * Connects a mediator to the engine's finger events. Initialize finds the Input system and keeps
 * one subscription per event; each callback calls a virtual handler, so a derived class's override
 * is what runs. The callbacks capture this, so the subscriptions must not outlast the mediator,
 * and Dispose drops them before the base clean-up.
 */
#include "core/BaseGameSceneMediator.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace core {

namespace {

engine::Input& InputOf(engine::Engine& engine) {
    auto* input = engine.GetSystem<engine::Input>();
    if (input == nullptr) {
        throw std::logic_error("BaseGameSceneMediator: the engine has no Input system");
    }
    return *input;
}

} // namespace

// Throws std::logic_error, with nothing subscribed yet, if the engine is not injected or has no
// Input.
void BaseGameSceneMediator::Initialize() {
    engine::Input& input = InputOf(GetEngine());
    _fingerDown = input.fingerDown.Subscribe([this](const engine::Finger& f) { TouchOnFingerDown(f); });
    _fingerUpdate = input.fingerUpdate.Subscribe([this](const engine::Finger& f) { TouchOnFingerUpdate(f); });
    _fingerUp = input.fingerUp.Subscribe([this](const engine::Finger& f) { TouchOnFingerUp(f); });
}

void BaseGameSceneMediator::Dispose() {
    _fingerDown.Reset();
    _fingerUpdate.Reset();
    _fingerUp.Reset();
    BaseSceneMediator::Dispose();
}

void BaseGameSceneMediator::TouchOnFingerDown(const engine::Finger&) {}
void BaseGameSceneMediator::TouchOnFingerUpdate(const engine::Finger&) {}
void BaseGameSceneMediator::TouchOnFingerUp(const engine::Finger&) {}

} // namespace core
