/*
 * Measures at Awake how far its object stands from the target, then places the object from the
 * target's current position and that offset in each LateUpdate.
 */
#include "game/entities/camera/Follower.h"

#include "engine/di/Container.h"
#include "engine/log/DebugLog.h"
#include "engine/scene/Transform.h"

namespace game {

void Follower::Inject(engine::Injector& in) {
    _log = in.TryResolve<engine::DebugLog>();
}

void Follower::Awake() {
    // Without a target here the offset stays zero and following stays off, so a target set later
    // also needs ChangeFollow(true).
    if (target == nullptr) {
        if (_log != nullptr) {
            _log->Write(std::string("Follower '") + GetSceneObject().GetName() + "': " + NO_TARGET);
        }
        return;
    }
    _offset = GetTransform().GetPosition() - target->GetPosition();
    _canFollow = true;
}

void Follower::LateUpdate() {
    if (!_canFollow || target == nullptr) {
        return;
    }
    glm::vec3 position = target->GetPosition();
    const glm::vec3 own = GetTransform().GetPosition();
    if (freezeX) {
        position.x = own.x;
    } else if (freezeY) {
        position.y = own.y;
    } else if (freezeZ) {
        position.z = own.z;
    }
    GetTransform().SetPosition(position + _offset);
}

} // namespace game
