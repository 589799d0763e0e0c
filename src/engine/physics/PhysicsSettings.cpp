#include "engine/physics/PhysicsSettings.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

std::string Where(const std::string& fileName, const char* field) {
    return fileName + ": field \"" + field + "\"";
}

void ReadFloat(const nlohmann::json& json, const char* field, float& value, float minimum,
               const std::string& fileName) {
    if (!json.contains(field)) {
        return;
    }
    const nlohmann::json& v = json.at(field);
    if (!v.is_number()) {
        throw std::runtime_error(Where(fileName, field) + " must be a number");
    }
    const float read = v.get<float>();
    if (!(read >= minimum)) {
        throw std::runtime_error(Where(fileName, field) + " must be at least " + std::to_string(minimum));
    }
    value = read;
}

} // namespace

PhysicsSettings PhysicsSettings::FromJson(const nlohmann::json& json, const std::string& fileName) {
    if (!json.is_object()) {
        throw std::runtime_error(fileName + ": must hold a JSON object");
    }
    PhysicsSettings settings;
    if (json.contains("gravity")) {
        const nlohmann::json& g = json.at("gravity");
        if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() || !g[2].is_number()) {
            throw std::runtime_error(Where(fileName, "gravity") + " must be an array of 3 numbers");
        }
        settings.gravity = {g[0].get<float>(), g[1].get<float>(), g[2].get<float>()};
    }
    ReadFloat(json, "fixedDeltaTime", settings.fixedDeltaTime, 1e-4f, fileName);
    if (json.contains("solverIterations")) {
        const nlohmann::json& v = json.at("solverIterations");
        if (!v.is_number_integer() || v.get<int>() < 1) {
            throw std::runtime_error(Where(fileName, "solverIterations") +
                                     " must be a whole number of at least 1");
        }
        settings.solverIterations = v.get<int>();
    }
    ReadFloat(json, "friction", settings.friction, 0.0f, fileName);
    ReadFloat(json, "restitution", settings.restitution, 0.0f, fileName);
    ReadFloat(json, "restLinearSpeed", settings.restLinearSpeed, 0.0f, fileName);
    ReadFloat(json, "restAngularSpeed", settings.restAngularSpeed, 0.0f, fileName);
    ReadFloat(json, "restTime", settings.restTime, 0.0f, fileName);
    ReadFloat(json, "wakeSpeed", settings.wakeSpeed, 0.0f, fileName);
    return settings;
}

} // namespace engine
