/*
 * Reads the five event tokens from the "attribution" section and throws at the first one that is
 * missing or malformed. FromBuildSettings checks the section and ReadToken each field, so a
 * returned AdjustSettings is complete.
 */
#include "game/managers/AdjustSettings.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace game {

namespace {

// Takes ASCII only and is case-sensitive: abc123 passes, ABC123 and abc12 do not.
bool IsToken(const std::string& text) {
    if (text.size() != 6) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

std::string ReadToken(const nlohmann::json& section, const char* name) {
    const auto found = section.find(name);
    // The order matters: find may give end(), and get<std::string>() throws the library's own
    // error on a non-string, so both are ruled out before the token is read.
    if (found == section.end() || !found->is_string() || !IsToken(found->get<std::string>())) {
        throw std::runtime_error(std::string(AdjustSettings::FILE_NAME) + ": \"attribution." + name +
                                 "\" must be 6 lowercase letters and digits");
    }
    return found->get<std::string>();
}

} // namespace

AdjustSettings AdjustSettings::FromBuildSettings(const nlohmann::json& buildSettings) {
    const auto section = buildSettings.is_object() ? buildSettings.find("attribution") : buildSettings.end();
    if (!buildSettings.is_object() || section == buildSettings.end() || !section->is_object()) {
        throw std::runtime_error(std::string(FILE_NAME) +
                                 ": \"attribution\" must be an object of event tokens");
    }
    AdjustSettings settings;
    settings.Level10 = ReadToken(*section, "Level10");
    settings.Level20 = ReadToken(*section, "Level20");
    settings.Level30 = ReadToken(*section, "Level30");
    settings.Level40 = ReadToken(*section, "Level40");
    settings.Level50 = ReadToken(*section, "Level50");
    return settings;
}

} // namespace game
