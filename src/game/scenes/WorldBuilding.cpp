/*
 * Creates the sky, sun, floor and fog as separate objects in the given scene, in whatever order
 * the caller chooses. Floor and fog go through Renderable, which pairs a mesh with its materials.
 * Each call makes new objects, and the floor and fog also get new materials, so a second call adds
 * a duplicate, and recolouring one floor leaves another unchanged.
 */
#include "game/scenes/WorldBuilding.h"

#include <memory>

#include <glm/vec4.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/render/GradientSky.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

namespace game::world_building {

namespace {

const glm::vec4 SKY_BOTTOM{0.78f, 0.88f, 0.97f, 1.0f};
const glm::vec4 SKY_TOP{0.22f, 0.42f, 0.85f, 1.0f};
const glm::vec4 FLOOR_BASE{0.42f, 0.64f, 0.36f, 1.0f};
const glm::vec4 FLOOR_TINT{0.46f, 0.70f, 0.40f, 0.35f};
const glm::vec4 FOG{0.80f, 0.88f, 0.96f, 0.85f};

} // namespace

engine::SceneObject& Renderable(engine::Scene& scene, const char* name, engine::MeshRef mesh,
                                std::vector<engine::MaterialRef> materials, engine::Transform* parent) {
    auto& object = scene.CreateObject(name, parent);
    object.AddComponent<engine::MeshFilter>(std::move(mesh));
    object.AddComponent<engine::MeshRenderer>(std::move(materials));
    return object;
}

engine::GradientSky& AddSky(engine::Scene& scene) {
    return scene.CreateObject("Sky").AddComponent<engine::GradientSky>(
        engine::Gradient::Vertical(SKY_BOTTOM, SKY_TOP));
}

void AddSunLight(engine::Scene& scene) {
    auto& light = scene.CreateObject("Directional Light");
    // Only the rotation is set, since a directional light shines the same way wherever it stands.
    light.GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    light.AddComponent<engine::Light>();
}

engine::SceneObject& AddFloor(engine::Scene& scene, float size) {
    auto& floor =
        Renderable(scene, "Floor", engine::meshes::MakePlane(size, true),
                   {std::make_shared<engine::Material>("FloorBase", engine::MaterialShader::Lit, FLOOR_BASE),
                    std::make_shared<engine::Material>("Floor", engine::MaterialShader::Lit, FLOOR_TINT)});
    // The box is 1 metre thick and centred half of that below the origin, so it spans heights -1
    // to 0 and its top meets the drawn plane. If the thickness changes, the centre must become
    // minus half the new value, or objects will rest above or below the visible floor.
    auto& collider = floor.AddComponent<engine::BoxCollider>();
    collider.SetSize({size, 1.0f, size});
    collider.SetCenter({0.0f, -0.5f, 0.0f});
    return floor;
}

engine::SceneObject& AddFog(engine::Scene& scene, float width) {
    return Renderable(scene, "Fog", engine::meshes::MakeFogPlane(width, 14.0f),
                      {std::make_shared<engine::Material>("Fog", engine::MaterialShader::FogPlane, FOG)});
}

} // namespace game::world_building
