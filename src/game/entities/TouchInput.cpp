/*
 * Finger events and enabling have no effect, and TouchDown returns null on every call.
 */
#include "game/entities/TouchInput.h"

namespace game {

void TouchInput::Inject(engine::Injector&) {}
FallObject* TouchInput::TouchDown() {
    return nullptr;
}
void TouchInput::OnEnable() {}
void TouchInput::OnDisable() {}
void TouchInput::OnFingerDown(const engine::Finger&) {}

} // namespace game
