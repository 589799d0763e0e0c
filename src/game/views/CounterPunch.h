#pragma once

#include <glm/vec3.hpp>

#include "engine/tween/TweenManager.h"

namespace game {

// The punch of a play counter (the balls left, the ball's mass): the punch tagged `id` that still
// runs is completed first, so the label is at its rest scale, then it swells by a tenth in x and
// y and shakes back over a quarter second. Returns the new punch, tagged `id`.
inline engine::Tween PunchCounter(engine::TweenManager& tweens, engine::Transform& label, const char* id) {
    tweens.KillById(id, true);
    return tweens.PunchScale(label, glm::vec3(1.1f, 1.1f, 0.0f), 0.25f, 10, 1.0f).SetId(id);
}

} // namespace game
