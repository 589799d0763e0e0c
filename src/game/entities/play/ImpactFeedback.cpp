/*
 * Grades a contact by one number, its strength from 0 to 1, which scales the camera kick, the
 * particle counts and the size of the dust. Impact does nothing without tuning or freed pieces,
 * then handles the shake and the particles separately, each skipped when its switch is off or its
 * object is missing.
 */
#include "game/entities/play/ImpactFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "game/entities/camera/ShakeCamera.h"

namespace game {

namespace {
// Chips are splinters of a piece, dust a cloud a few pieces wide.
constexpr float CHIP_MIN = 0.25f;
constexpr float CHIP_MAX = 0.55f;
constexpr float DUST_MIN = 2.4f;
constexpr float DUST_MAX = 4.2f;
} // namespace

float ImpactFeedback::Strength(const Setting& setting, int piecesFreed) {
    if (piecesFreed <= 0) {
        return 0.0f;
    }
    // A square root: a contact of a few pieces still shows, a collapse does not blind.
    return std::min(1.0f,
                    std::sqrt(static_cast<float>(piecesFreed) / std::max(setting.impactFullPieces, 1.0f)));
}

int ImpactFeedback::Count(float strength, int most) {
    if (strength <= 0.0f || most <= 0) {
        return 0;
    }
    // Strength 0.1 of 4 particles rounds to 0 and is raised to 1. The guard above ensures most is
    // at least 1, as clamp needs its bounds in order.
    return std::clamp(static_cast<int>(std::lround(strength * static_cast<float>(most))), 1, most);
}

void ImpactFeedback::Impact(const glm::vec3& point, int piecesFreed, const glm::vec4& blockColour,
                            float pieceSize) {
    if (setting == nullptr) {
        return;
    }
    const float strength = Strength(*setting, piecesFreed);
    if (strength <= 0.0f) {
        return;
    }
    // Comes before the particle switch, so the shake still works with particles off.
    if (setting->impactShake && shakeCamera != nullptr) {
        shakeCamera->Kick(strength * setting->impactShakeAngle, setting->impactShakeTime);
    }
    if (!setting->impactParticles) {
        return;
    }
    const float size = pieceSize > 0.0f ? pieceSize : 0.2f;
    if (chips != nullptr) {
        // Sizes and spread are set on the system before each burst, since they depend on this
        // block's pieces.
        chips->minSize = size * CHIP_MIN;
        chips->maxSize = size * CHIP_MAX;
        chips->spreadRadius = size;
        chips->EmitAt(point, Count(strength, setting->impactChips), glm::vec4(glm::vec3(blockColour), 1.0f));
    }
    if (dust != nullptr) {
        // Weak contacts keep at least 0.6 of the dust size: at strength 0.5 the factor is 0.8, so
        // 0.2 pieces give puffs from about 0.38 to 0.67.
        dust->minSize = size * DUST_MIN * (0.6f + 0.4f * strength);
        dust->maxSize = size * DUST_MAX * (0.6f + 0.4f * strength);
        dust->spreadRadius = size * 1.5f;
        dust->EmitAt(point, Count(strength, setting->impactDust), dust->startColor);
    }
}

} // namespace game
