/*
 * Keeps the light registered with the engine's Renderer while it is enabled; without that system
 * nothing happens.
 */
#include "engine/render/Light.h"

#include "engine/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

void Light::OnEnable() {
    if (auto* renderer = GetEngine().GetSystem<Renderer>()) {
        renderer->Add(*this);
    }
}

void Light::OnDisable() {
    if (auto* renderer = GetEngine().GetSystem<Renderer>()) {
        renderer->Remove(*this);
    }
}

} // namespace engine
