/*
 * Builds a PhysicsSettings from a JSON object, starting from the struct's defaults and overwriting
 * a field only when its key is present. Numbers pass through the ranged readers with the limits
 * given here, and a refused value throws, so the caller gets a complete set or none. Keys that
 * match no field are passed over without notice.
 */
#include "engine/physics/PhysicsSettings.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/data/JsonReading.h"

namespace engine {

namespace {

// Ranges of the physics settings: far beyond any sensible world, short of infinity and overflow.
constexpr double MAX_GRAVITY = 1000.0; // metres per second squared, per axis
constexpr double MAX_DELTA_TIME = 1.0; // seconds
constexpr int MAX_SOLVER_ITERATIONS = 1000;
constexpr double MAX_FRICTION = 100.0;
constexpr double MAX_SPEED = 10000.0;    // metres (or radians) per second
constexpr double MAX_REST_TIME = 3600.0; // seconds

void ReadFloat(const nlohmann::json& json, const char* field, float& value, double minimum, double maximum,
               const std::string& fileName) {
    // An absent key leaves the default that `value` came in with; a key holding null still counts
    // as present and goes to the reader.
    if (json.contains(field)) {
        value = ReadRangedFloat(json.at(field), fileName, std::string("\"") + field + "\"", minimum, maximum);
    }
}

} // namespace

PhysicsSettings PhysicsSettings::FromJson(const nlohmann::json& json, const std::string& fileName) {
    // contains() answers false on anything but an object, so a top-level array would otherwise
    // pass as all defaults.
    if (!json.is_object()) {
        throw std::runtime_error(fileName + ": must hold a JSON object");
    }
    PhysicsSettings settings;
    if (json.contains("gravity")) {
        const nlohmann::json& g = json.at("gravity");
        // The size is settled before indexing, because operator[] on a const array does not check
        // its range.
        if (!g.is_array() || g.size() != 3) {
            FailJsonField(fileName, "\"gravity\"", "must be an array of 3 numbers");
        }
        for (int axis = 0; axis < 3; ++axis) {
            settings.gravity[axis] =
                ReadRangedFloat(g[static_cast<std::size_t>(axis)], fileName,
                                "\"gravity\"[" + std::to_string(axis) + "]", -MAX_GRAVITY, MAX_GRAVITY);
        }
    }
    ReadFloat(json, "fixedDeltaTime", settings.fixedDeltaTime, 1e-4, MAX_DELTA_TIME, fileName);
    if (json.contains("solverIterations")) {
        settings.solverIterations = ReadRangedInt(json.at("solverIterations"), fileName,
                                                  "\"solverIterations\"", 1, MAX_SOLVER_ITERATIONS);
    }
    ReadFloat(json, "friction", settings.friction, 0.0, MAX_FRICTION, fileName);
    // Above 1 a bounce would give back more speed than it took.
    ReadFloat(json, "restitution", settings.restitution, 0.0, 1.0, fileName);
    ReadFloat(json, "restLinearSpeed", settings.restLinearSpeed, 0.0, MAX_SPEED, fileName);
    ReadFloat(json, "restAngularSpeed", settings.restAngularSpeed, 0.0, MAX_SPEED, fileName);
    ReadFloat(json, "restTime", settings.restTime, 0.0, MAX_REST_TIME, fileName);
    ReadFloat(json, "wakeSpeed", settings.wakeSpeed, 0.0, MAX_SPEED, fileName);
    if (json.contains("clusters")) {
        // Tested first because get<bool>() would throw the library's own error, without the file
        // name; 1 and "true" are refused.
        if (!json.at("clusters").is_boolean()) {
            FailJsonField(fileName, "\"clusters\"", "must be true or false");
        }
        settings.clusters = json.at("clusters").get<bool>();
    }
    ReadFloat(json, "clusterSpeedTolerance", settings.clusterSpeedTolerance, 0.0, MAX_SPEED, fileName);
    ReadFloat(json, "clusterBreakSpeed", settings.clusterBreakSpeed, 0.0, MAX_SPEED, fileName);
    return settings;
}

} // namespace engine
