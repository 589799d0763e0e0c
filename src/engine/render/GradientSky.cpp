/*
 * Keeps the sky registered with the engine's Renderer while it is enabled; an engine without that
 * system is left alone.
 */
#include "engine/render/GradientSky.h"

#include "engine/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

void GradientSky::OnEnable() {
    if (auto* renderer = GetEngine().GetSystem<Renderer>()) {
        renderer->Add(*this);
    }
}

void GradientSky::OnDisable() {
    if (auto* renderer = GetEngine().GetSystem<Renderer>()) {
        renderer->Remove(*this);
    }
}

} // namespace engine
