#pragma once
// The balls' procedural meshes, each about one unit across and centred on the origin. Every call
// builds a new mesh: build one per ball and share it. Parts are painted with vertex colours: light
// greys, so that the material colour still shows, save the bomb's dark body.

#include "engine/render/Mesh.h"

namespace game {

[[nodiscard]] engine::MeshRef MakeSpikedBall();
[[nodiscard]] engine::MeshRef MakeDie();
[[nodiscard]] engine::MeshRef MakeWeight();
[[nodiscard]] engine::MeshRef MakeBomb();
[[nodiscard]] engine::MeshRef MakeSpinningTop();
[[nodiscard]] engine::MeshRef MakeChainBall();

} // namespace game
