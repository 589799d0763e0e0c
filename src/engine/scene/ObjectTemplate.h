#pragma once
// An immutable recipe for an object tree (a ball, a block set, a popup, a particle effect).
// Instantiate it with Engine::Instantiate or Container::InstantiateTemplate; `build` fills the new
// root object (named `name`) with components and children. Hooks are held back while it runs, so
// that a container can inject the whole tree before the first Awake.

#include <functional>
#include <string>

namespace engine {

class SceneObject;

struct ObjectTemplate {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

} // namespace engine
