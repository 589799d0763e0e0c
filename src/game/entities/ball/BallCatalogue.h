#pragma once
// The ball catalogue as designer data (assets/balls/balls.json) and the ball templates made from
// it. Every ball is one of the procedural meshes (a sphere or BallMeshes.h's) with its colours, size, shop
// class and debris and fever effects; its icon is drawn after its mesh, in the icon colour:
//
//   {"balls": [{"id": 0, "name": "Stone", "mesh": "Sphere", "type": "Common",
//               "colour": "#8a8f99", "radius": 0.25, "height": 6,
//               "icon": {"colour": "#8a8f99"},
//               "debris": {"colour": "#9a8f80", "count": 24},
//               "fever": {"colour": "#ff7a1a"}}, ...]}
//
// Entry 0 is the starting ball. Ids are unique; meshes are Sphere, SpikedBall, Die, Weight, Bomb,
// SpinningTop, ChainBall; types Common, Unique, Legendary.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/Sprite.h"
#include "game/data/Setting.h"
#include "game/entities/ball/FallObjectData.h"

namespace engine {
class Mesh;
class Resources;
} // namespace engine

namespace game {

enum class BallMesh { Sphere, SpikedBall, Die, Weight, Bomb, SpinningTop, ChainBall };

struct BallDefinition {
    std::int32_t id = 0;
    std::string name;
    BallMesh mesh = BallMesh::Sphere;
    FallObjectData::FallObjectTypes type = FallObjectData::FallObjectTypes::Common;
    glm::vec4 colour{1.0f};
    float radius = 0.25f; // of the ball's collider; the model is scaled to match
    float height = 6.0f;  // above the floor, where the ball hangs before it is dropped
    glm::vec4 iconColour{1.0f};
    engine::SpriteRef icon;       // drawn by the reader after the mesh; the template's and the entry's
    glm::vec4 debrisColour{1.0f}; // tints the debris, which takes the broken block's material
    int debrisCount = 24;
    glm::vec4 feverColour{1.0f, 0.45f, 0.1f, 1.0f};
};

// The procedural mesh for a ball's mesh name, built anew.
[[nodiscard]] std::shared_ptr<const engine::Mesh> MakeBallMesh(BallMesh mesh);

struct BallCatalogue {
    static constexpr const char* FILE_NAME = "balls/balls.json";

    std::vector<BallDefinition> balls;

    // Throws std::runtime_error naming `fileName` and the field for anything missing or wrong
    // (an empty list, a repeated id, an unknown mesh or type, a radius not above 0).
    [[nodiscard]] static BallCatalogue FromJson(const nlohmann::json& json, const std::string& fileName);
    // assets/balls/balls.json; throws as FromJson does, or naming the file when it is missing.
    [[nodiscard]] static BallCatalogue Load(engine::Resources& resources);

    // "Balls/<name>".
    [[nodiscard]] static std::string TemplatePath(const std::string& name);
    // "Balls/<name>/Model".
    [[nodiscard]] static std::string ModelTemplatePath(const std::string& name);
    // A ball: root on layer "ball" with a kinematic rigid body, its sphere collider, FallObject and
    // the model as a child; the activator sphere (layer "Ignore Raycast", tag "activator") as
    // another child; debris and fever particle systems. `setting` must outlive every instance.
    [[nodiscard]] static engine::ObjectTemplate MakeTemplate(const BallDefinition& ball,
                                                             const Setting& setting);
    // The ball's model alone (mesh, material, scale), as a ball shows it: for the shop's showroom.
    [[nodiscard]] static engine::ObjectTemplate MakeModelTemplate(const BallDefinition& ball,
                                                                  const Setting& setting);
    // Registers every ball's template and its model's and returns the catalogue entries pointing at them, in
    // file order, none owned.
    [[nodiscard]] std::vector<FallObjectData> RegisterAll(engine::Resources& resources,
                                                          const Setting& setting) const;
    // The catalogue entries, in file order, pointing at the templates registered before (none
    // owned; a ball without a model template gets none). Throws std::runtime_error naming the
    // path of a ball whose template is not registered.
    [[nodiscard]] std::vector<FallObjectData> Entries(const engine::Resources& resources) const;
};

} // namespace game
