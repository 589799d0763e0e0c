#pragma once
// The "Test" sandbox: the engine at work without the game. A floor, a gradient sky, a fog plane, a
// sample block of pieces under the game's camera angle, and an FPS label. A tap on the block frees
// the pieces within a sphere around the point where the tap's ray meets it; they fall and pile up.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Container;
class Scene;
} // namespace engine

namespace game {

struct TestSceneSettings {
    int pieces = 4096;       // in the sample block (at least 1)
    float freeRadius = 1.1f; // metres around the tapped point
    float blockWidth = 6.0f; // metres; the pieces shrink to fit
    // A registered block set ("BlockSets/<blockSet>") shown instead of the sample block, framed by
    // the camera; empty for the sample block.
    std::string blockSet = {};
    // The material type the block is painted in, 0 (Stone) to 5 (Platinum), as a level paints it
    // (every piece, hidden ones too); unset, the pieces keep the template's materials.
    std::optional<int> material = {};
};

// A material type's number from its name (Stone, Marble, Iron, Bronze, Gold, Platinum).
[[nodiscard]] std::optional<int> SandboxMaterialFromName(std::string_view name);

// Builds the sandbox with the default settings. Throws std::runtime_error when `blockSet` names no
// registered template.
void BuildTestScene(engine::Scene& scene, engine::Container& container);
void BuildTestScene(engine::Scene& scene, engine::Container& container, const TestSceneSettings& settings);
// A scene builder for Engine::RegisterScene with other settings (a block of 16,000 pieces).
[[nodiscard]] std::function<void(engine::Scene&, engine::Container&)>
MakeTestSceneBuilder(TestSceneSettings settings);

} // namespace game
