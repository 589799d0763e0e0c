#pragma once

#include "engine/scene/Scene.h"

namespace game {

// Announced on the project's signal bus after a scene's objects are gone; the scene handle is
// valid only while the signal is delivered.
class SceneUnloadSignal {
public:
    explicit SceneUnloadSignal(engine::Scene& scene) : _scene(&scene) {}

    [[nodiscard]] engine::Scene& GetScene() const { return *_scene; }

private:
    engine::Scene* _scene;
};

} // namespace game
