#pragma once
// The blocks of one level and the level's collapse rate: the average of its blocks' damage.

#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "game/data/Setting.h"

namespace game {

class BreakableObject;

class BreakableObjectController : public engine::Component {
public:
    std::vector<BreakableObject*> currentBreakableObjects;
    // The materials the level set-up picks the sky and fog colours from.
    std::vector<engine::MaterialRef> breakableObjectMaterials = std::vector<engine::MaterialRef>(4);
    const Setting* setting = nullptr;

    // On the blocks' damage as it is now: the win check needs no bar or earlier refresh.
    [[nodiscard]] bool CheckDamageTakenEnough() const { return AverageDamage() >= _triggerDamageTaken; }
    [[nodiscard]] int GetTotalPiece() const;
    // The average of the blocks' GetDamageTaken (0 with no blocks), kept, then truncated.
    int GetDamageTaken();
    void SetMaterials(int materialIndex);

protected:
    void Start() override;

private:
    [[nodiscard]] float AverageDamage() const;

private:
    float _damageTaken = 0.0f;
    float _triggerDamageTaken = 0.0f;
};

} // namespace game
