#pragma once
// Level set-up on the progress record: paints the level's blocks, applies the colour theme of the
// sky, fog and floor, sets the ball count, and works out the balls' mass and speed from the
// upgrades and the blocks' mass thresholds. Leaving a won level draws the next colour theme.

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "utils/EnumHolder.h"

namespace engine {
class GradientSky;
class MeshRenderer;
class SettingsStore;
} // namespace engine

namespace game {

class BreakableObject;
class BreakableObjectController;
class FallObjectController;
class FallObjectInitialState;

class FallAndBreakableObjectSetter : public engine::Component {
public:
    static constexpr float FEVER_MASS = 100.0f; // also the mass past the last threshold
    static constexpr float FOG_FADE = 2.0f;     // seconds of the fog and floor fade on leaving a won level

    FallObjectInitialState* fallObjectInitialState = nullptr; // injected
    // -- designer fields: one entry of each colour list per theme
    std::vector<engine::GradientSky*> gradientSkyObjects;
    std::vector<engine::Gradient> gradients;
    std::vector<engine::MeshRenderer*> fogMeshRenderers; // first material: "_FogColor"
    std::vector<glm::vec4> fogColor;
    std::vector<glm::vec4> floorColor;
    std::vector<engine::MeshRenderer*> floorMeshRenderers; // second material: the floor colour
    bool useFeverMode = false;

    void Inject(engine::Injector& in) override;

    // Keeps the level's blocks, paints them with `materialType` and applies the theme of the
    // record's materialIndex.
    void CreateBreakableObject(BreakableObjectController& breakableObjectController,
                               const std::vector<BreakableObject*>& breakableObjects,
                               utils::EnumHolder::BreakableObjectMaterialType breakableObjectMaterialType);
    // The first block, or null before the blocks exist.
    [[nodiscard]] BreakableObject* GetBreakableObject() const;
    // Leaving a won level: a new theme when the record asks for new thresholds (saved), then the
    // fog and floor fade to it in 2 seconds.
    void SetFogColorForLevelPass();
    // The ball controller gets the record's ballCount balls (it starts with one).
    void SetBallCount();
    // An extra ball for this level: one more ball, the mass worked out again; the stored ballCount
    // (the coming level's) stays.
    void IncreaseBallCount();
    // Thresholds (made anew when the record asks for it), and the mass and speed of the balls.
    void SetObjects();
    void UseFeverMode();
    // The income upgrade: its cost index + 1, the multiplier + 0.1.
    void Income();

    // A theme index from 0 to themeCount - 1 other than `lastMaterialIndex`, drawn from `seed`;
    // 0 when there are fewer than two themes.
    [[nodiscard]] static int GetRandomMaterial(int lastMaterialIndex, int themeCount, std::uint32_t seed);
    // The ball mass for a player of fakeMass + speed against one block's thresholds.
    [[nodiscard]] static float BallMass(float fakeMass, float speed, const BreakableObject& block);

private:
    [[nodiscard]] int GetRandomMaterial(int lastMaterialIndex) const;
    // The theme index of `material` in the block controller's list: the last equal entry, or 3.
    [[nodiscard]] int GetMaterialIndex(const engine::MaterialRef& material) const;
    [[nodiscard]] int ThemeOf(int materialIndex) const;
    void SaveState();

    BreakableObjectController* _breakableObjectController = nullptr;
    FallObjectController* _fallObjectController = nullptr;
    std::vector<BreakableObject*> _breakableObjects;
    engine::SettingsStore* _store = nullptr;
};

} // namespace game
