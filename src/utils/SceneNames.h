#pragma once
// The names under which the project's scenes are registered.

namespace utils {

struct SceneNames {
    SceneNames() = delete;

    static constexpr const char* QUENDALSCENE = "quendal_scene"; // the analytics service's start-up scene
    static constexpr const char* GAME = "Game";                  // the game scene
    static constexpr const char* TEST = "Test";                  // the sandbox scene
};

} // namespace utils
