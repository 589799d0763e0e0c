#pragma once

namespace engine {
class Container;
class Scene;
} // namespace engine

namespace game {

// Builds the intro scene's objects: the scene root with its installer, the scene canvas with the
// loading view and its bar, and the popup canvas with its background. Binds the LoadingView
// component in the scene's container.
void BuildIntroScene(engine::Scene& scene, engine::Container& container);

} // namespace game
