#pragma once

#include "engine/scene/Scene.h"

namespace game {

// Announced on the project's signal bus after a scene has loaded (and become the active one).
class SceneLoadSignal {
public:
    SceneLoadSignal(engine::Scene& scene, engine::LoadSceneMode mode) : _scene(&scene), _mode(mode) {}

    [[nodiscard]] engine::Scene& GetScene() const { return *_scene; }
    [[nodiscard]] engine::LoadSceneMode GetMode() const { return _mode; }

private:
    engine::Scene* _scene;
    engine::LoadSceneMode _mode;
};

} // namespace game
