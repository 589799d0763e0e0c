#pragma once
// Keeps its object at the offset it had from a target when it was created; a frozen axis takes
// the follower's own coordinate instead of the target's (only the first frozen axis counts: x,
// then y, then z). The offset is added on the frozen axis too.

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {
class DebugLog;
class Transform;
} // namespace engine

namespace game {

class Follower : public engine::Component {
public:
    static constexpr const char* NO_TARGET = "You should set target";

    engine::Transform* target = nullptr;
    bool freezeX = false;
    bool freezeY = false;
    bool freezeZ = false;

    void Inject(engine::Injector& in) override;
    // The offset is not worked out again.
    void SetTarget(engine::Transform* targetParam) { target = targetParam; }
    void ChangeFollow(bool canFollow) { _canFollow = canFollow; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    glm::vec3 _offset{0.0f};
    bool _canFollow = false;
    const engine::DebugLog* _log = nullptr;
};

} // namespace game
