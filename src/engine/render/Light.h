#pragma once
// The directional light: it shines along its object's forward axis. The first enabled light lights
// the scene; with none, a soft light from above is used.

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.97f, 0.92f};
    float intensity = 1.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
