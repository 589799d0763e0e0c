#pragma once
// One breakable block: its pieces' renderers, its damage model and its materials. Damage is the
// percentage of its pieces freed so far; robustness the percentage still in place.

#include <cstdint>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "game/data/Setting.h"

namespace engine {
class MeshRenderer;
class Rigidbody;
} // namespace engine

namespace game {

class BreakableObject : public engine::Component {
public:
    // The block's material per material type.
    std::vector<engine::MaterialRef> breakableObjectMaterials = std::vector<engine::MaterialRef>(4);
    // Mass thresholds, ascending by 1; the level set-up overwrites them.
    std::vector<float> fakeMassListForTakeDamage;
    float totalPiece = 0.0f;  // greater than 0 in every block's data
    float activePiece = 0.0f; // pieces freed so far
    // The ball mass per threshold step.
    std::vector<float> breakRateMultiplier{0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    const Setting* setting = nullptr;
    std::vector<engine::MeshRenderer*> pieceMeshRenderers;
    // A drawn pattern: per piece renderer 0 (plain) or k, whose pieces take
    // shadedMaterials[k - 1][type] instead of breakableObjectMaterials[type]. Empty when plain.
    std::vector<std::uint8_t> pieceShades;
    std::vector<std::vector<engine::MaterialRef>> shadedMaterials;

    [[nodiscard]] const std::vector<engine::MeshRenderer*>& GetPieceMeshRenderers() const {
        return pieceMeshRenderers;
    }
    // totalPiece truncated to a whole number.
    [[nodiscard]] int GetTotalPiece() const { return static_cast<int>(totalPiece); }
    [[nodiscard]] const std::vector<float>& GetFakeMassListForTakeDamage() const {
        return fakeMassListForTakeDamage;
    }
    [[nodiscard]] const std::vector<float>& GetBreakRateMultiplier() const { return breakRateMultiplier; }
    // One more piece freed: activePiece + 1, robustness and damage follow.
    void Damage();
    // Lets one of the block's held pieces go: to the freed pieces' layer, still, every movement
    // free, and one damage step.
    void FreePiece(engine::Rigidbody& piece);
    // The solid stand-in of the block goes once its pieces start to go.
    void HideSolidMesh();
    [[nodiscard]] float GetCurrentRobustness() const { return _currentRobustness; }
    // The damage truncated to a whole number; 1 when that is 0.
    [[nodiscard]] int GetDamageTaken() const;
    [[nodiscard]] bool CheckDamageTakenEnough() const { return _damageTaken >= _triggerDamageTaken; }
    // Gives every slot of every piece renderer the material of `materialIndex`. Throws
    // std::out_of_range for an index past breakableObjectMaterials.
    void SetObjectMaterial(int materialIndex);

protected:
    void Awake() override;

private:
    static void SetPieceMaterial(const engine::MaterialRef& material, engine::MeshRenderer& pieceRenderer);

    float _damageTaken = 0.0f;
    float _currentRobustness = 100.0f;
    float _triggerDamageTaken = 0.0f;
};

} // namespace game
