#pragma once
// Tuning of the physics world: gravity, the solver, and when moving bodies come to rest.

#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float fixedDeltaTime = 1.0f / 60.0f; // the step drag is converted for
    int solverIterations = 8;
    float friction = 0.6f;
    float restitution = 0.0f;
    // A moving body that drifts less than these speeds allow over restTime seconds (measured from
    // where the window began, so solver jitter in a pile does not count) comes to rest: it stops
    // being simulated until something moves it, hits it (see wakeSpeed) or frees what holds it up.
    float restLinearSpeed = 0.15f; // units per second
    float restAngularSpeed = 0.6f; // radians per second
    float restTime = 0.25f;
    // A resting body wakes when a moving body of a fully colliding layer touches it this fast.
    float wakeSpeed = 1.0f;
    // Pieces freed together that touch and move alike (every velocity within
    // clusterSpeedTolerance of the others) move as one box body while nothing would part them;
    // false gives every freed piece its own body from the start.
    bool clusters = true;
    float clusterSpeedTolerance = 0.05f; // units (or radians at a cell's corner) per second
    // A cluster breaks into its pieces when it meets anything at more than this relative speed.
    float clusterBreakSpeed = 0.5f;

    // Reads the fields present in `json` over the defaults. Throws std::runtime_error naming
    // `fileName` and the field for a value of the wrong type or out of range.
    [[nodiscard]] static PhysicsSettings FromJson(const nlohmann::json& json, const std::string& fileName);
};

} // namespace engine
