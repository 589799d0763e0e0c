#pragma once

#include <string>

#include "engine/Engine.h"

namespace game {

// Loads scenes. A loaded scene's container is a child of the project container only.
class ISceneManager {
public:
    virtual ~ISceneManager() = default;
    // Asks for the load; it happens at the end of the current frame. `extraBindings` (may be
    // empty) adds bindings to the new scene's container before its installers run.
    virtual void LoadScene(const std::string& name,
                           engine::LoadSceneMode mode = engine::LoadSceneMode::Single,
                           engine::ExtraBindings extraBindings = {}) = 0;
    virtual void LoadSceneAsync(const std::string& name,
                                engine::LoadSceneMode mode = engine::LoadSceneMode::Single,
                                engine::ExtraBindings extraBindings = {}) = 0;
    virtual void UnloadActiveScene() = 0;
};

} // namespace game
