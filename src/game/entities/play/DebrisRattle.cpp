/*
 * Turns the vertical speeds of sampled bodies into a limited stream of landing events. Track adds
 * weighted samples, and Update compares each body's speed with that of the previous call, pools
 * the hits and releases them as one rattle when the budget allows.
 */
#include "game/entities/play/DebrisRattle.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

namespace game {

void DebrisRattle::Track(const std::vector<engine::Rigidbody*>& pieces) {
    const std::size_t room = MAX_TRACKED > _tracked.size() ? MAX_TRACKED - _tracked.size() : 0;
    if (room == 0 || pieces.empty()) {
        return;
    }
    // Every stride-th piece, standing for the stride of them.
    const std::size_t stride = (pieces.size() + room - 1) / room;
    // With 600 pieces and room for 256 the stride is 3, so 200 are tracked. The last weight is cut
    // to the pieces that remain, so the weights add up to the heap.
    for (std::size_t i = 0; i < pieces.size(); i += stride) {
        if (engine::Rigidbody* piece = pieces[i]) {
            _tracked.push_back(
                {piece, piece->GetVelocity().y, 0.0f, static_cast<int>(std::min(stride, pieces.size() - i))});
        }
    }
}

std::optional<DebrisRattle::Rattle> DebrisRattle::Update(float deltaTime, float landingSpeed,
                                                         float perSecond) {
    for (Tracked& tracked : _tracked) {
        const float speed = tracked.body->GetVelocity().y;
        // At a landing speed of 2, going from -5 to 0 counts, but -5 to -4 does not. The test runs
        // before the removal below, so a piece that falls asleep on landing is still heard.
        if (tracked.lastVerticalSpeed <= -landingSpeed && speed - tracked.lastVerticalSpeed >= landingSpeed) {
            _pending += tracked.weight;
            _pendingSum += static_cast<float>(tracked.weight) * tracked.body->GetTransform().GetPosition();
        }
        tracked.lastVerticalSpeed = speed;
        tracked.age += deltaTime;
    }
    std::erase_if(_tracked, [](const Tracked& t) { return t.age >= TRACK_TIME || t.body->IsSleeping(); });
    // No saving up: the budget never holds more than one rattle, so a quiet spell buys no burst.
    _budget = std::min(1.0f, _budget + deltaTime * perSecond);
    if (_pending == 0 || _budget < 1.0f) {
        return std::nullopt;
    }
    _budget -= 1.0f;
    Rattle rattle{_pending, _pendingSum / static_cast<float>(_pending)};
    _pending = 0;
    _pendingSum = glm::vec3(0.0f);
    return rattle;
}

float DebrisRattle::Volume(int landings) {
    return std::clamp(0.3f + 0.2f * std::log2(static_cast<float>(std::max(landings, 1))), 0.3f, 1.0f);
}

} // namespace game
