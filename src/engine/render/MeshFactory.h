#pragma once
// Procedural meshes of the plain shapes, each about one unit across and centred on the origin unless
// said otherwise, painted white. Every call builds a new mesh: build a shape once and share it between
// renderers, so that they batch together. Other shapes are put together with MeshBuilder.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace engine::meshes {

[[nodiscard]] MeshRef MakeBox(const glm::vec3& size = glm::vec3(1.0f));
[[nodiscard]] MeshRef MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Along y, from -height/2 to height/2.
[[nodiscard]] MeshRef MakeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
// A flat square in the x-z plane, facing up; two sub-meshes when `twoMaterials` (the same square
// twice, for a base and a tint material).
[[nodiscard]] MeshRef MakePlane(float size = 10.0f, bool twoMaterials = false);
// A vertical square in the x-y plane facing -z, opaque at the bottom and fading to clear at the
// top through its vertex alpha (for fog planes).
[[nodiscard]] MeshRef MakeFogPlane(float width = 40.0f, float height = 12.0f);
// A disc one unit across in the x-y plane, opaque at its centre and fading to clear at its rim
// through its vertex alpha (soft puffs, drawn facing the camera).
[[nodiscard]] MeshRef MakeSoftDisc(int segments = 12);

} // namespace engine::meshes
