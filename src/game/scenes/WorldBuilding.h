#pragma once
// The pieces of the 3D world that the game scene and the sandbox scene share: the same sky, light,
// floor and fog, so that the sandbox shows blocks as the game does.

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class GradientSky;
class Scene;
class SceneObject;
class Transform;
} // namespace engine

namespace game::world_building {

// An object drawing mesh with materials.
engine::SceneObject& Renderable(engine::Scene& scene, const char* name, engine::MeshRef mesh,
                                std::vector<engine::MaterialRef> materials,
                                engine::Transform* parent = nullptr);

// "Sky": the gradient behind the world.
engine::GradientSky& AddSky(engine::Scene& scene);

// "Directional Light": the sun, from above at the front left.
void AddSunLight(engine::Scene& scene);

// "Floor": a grass plane of size x size metres with a collider whose top is at height 0.
engine::SceneObject& AddFloor(engine::Scene& scene, float size);

// "Fog": the fog plane, width metres wide; the caller places it.
engine::SceneObject& AddFog(engine::Scene& scene, float width);

} // namespace game::world_building
