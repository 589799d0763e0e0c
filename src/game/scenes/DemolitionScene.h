#pragma once
// The "Demolition" debug scene: the breakable pieces on a test bench (DemolitionTest). A cube of
// pieces stands on the floor under the game's camera angle with a sphere hanging over it; a tap
// drops the sphere, the next one hangs a fresh sphere up again. The label at the top shows how
// much of the cube still stands.

#include <functional>

namespace engine {
class Container;
class Scene;
} // namespace engine

namespace game {

struct DemolitionSceneSettings {
    static constexpr const char* SCENE_NAME = "Demolition";
    static constexpr const char* SPHERE_TEMPLATE = "Demolition/Sphere";

    int cubeSide = 8;        // pieces along each edge of the cube
    float pieceSize = 0.25f; // metres
    float sphereHeight = 6.0f;
};

// A scene builder for Engine::RegisterScene. It takes the project's tuning asset ("setting")
// when the container has one and reads assets/setting.json otherwise; the sphere is the ball
// catalogue's first ball. Throws std::runtime_error naming a data file it cannot read.
[[nodiscard]] std::function<void(engine::Scene&, engine::Container&)>
MakeDemolitionSceneBuilder(DemolitionSceneSettings settings = {});

} // namespace game
