#pragma once
// The attribution service's event tokens for the five level milestones. They are per-build
// settings: they come from the "attribution" section of assets/build-settings.json.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct AdjustSettings {
    static constexpr const char* FILE_NAME = "build-settings.json";

    std::string Level10;
    std::string Level20;
    std::string Level30;
    std::string Level40;
    std::string Level50;

    // Reads the "attribution" section of the build settings. Throws std::runtime_error naming
    // the file and the field when one is missing or is not 6 lowercase letters and digits.
    [[nodiscard]] static AdjustSettings FromBuildSettings(const nlohmann::json& buildSettings);
};

} // namespace game
