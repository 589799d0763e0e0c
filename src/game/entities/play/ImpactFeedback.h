#pragma once
// What a contact looks like: chips in the block's colour and soft puffs of dust burst from where the
// ball met the block, and the view kicks, all graded by the pieces the contact freed. The balls
// reach it by injection; the particle systems and the shake are scene data. Each switch of the
// tuning turns its part off.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "game/data/Setting.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ShakeCamera;

class ImpactFeedback : public engine::Component {
public:
    // -- scene data
    const Setting* setting = nullptr;
    ShakeCamera* shakeCamera = nullptr;
    engine::ParticleSystem* chips = nullptr; // lit cubes, coloured per chip
    engine::ParticleSystem* dust = nullptr;  // soft billboards

    // A contact at `point` freed `piecesFreed` pieces of a block coloured `blockColour`, whose
    // pieces are `pieceSize` across. Nothing shows when it freed none.
    void Impact(const glm::vec3& point, int piecesFreed, const glm::vec4& blockColour, float pieceSize);

    // The contact's strength, 0 to 1: sqrt(piecesFreed / impactFullPieces), at most 1.
    [[nodiscard]] static float Strength(const Setting& setting, int piecesFreed);
    // Particles of a kind for a contact: `most` at full strength, at least one for any freed piece.
    [[nodiscard]] static int Count(float strength, int most);
};

} // namespace game
