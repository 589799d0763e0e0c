/*
 * Turns the "ads" section of the parsed build settings into an AdSettings, or throws at the first
 * field that does not fit. FromBuildSettings checks the section, then passes each field through
 * Read with its length, its character test and the wording for the error. A caller therefore gets
 * four well-formed values or none.
 */
#include "game/managers/AdSettings.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace game {

namespace {

bool IsKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool IsLowerHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// The type is tested first because get_ref throws the JSON library's own error on a value that is
// not a string, and that error would not name the field. Length and characters must both fit: for
// a unit id, 0123456789abcdef passes, while the same digits in capitals or one digit fewer are
// refused.
std::string Read(const nlohmann::json& section, const char* name, std::size_t length, bool (*isAllowed)(char),
                 const char* form) {
    const auto found = section.find(name);
    if (found == section.end() || !found->is_string()) {
        throw std::runtime_error(std::string(AdSettings::FILE_NAME) + ": \"ads." + name +
                                 "\" is missing; it must be " + form);
    }
    const auto& text = found->get_ref<const std::string&>();
    if (text.size() != length || !std::all_of(text.begin(), text.end(), isAllowed)) {
        throw std::runtime_error(std::string(AdSettings::FILE_NAME) + ": \"ads." + name + "\" must be " +
                                 form + ", not \"" + text + "\"");
    }
    return text;
}

} // namespace

AdSettings AdSettings::FromBuildSettings(const nlohmann::json& buildSettings) {
    const auto section = buildSettings.is_object() ? buildSettings.find("ads") : buildSettings.end();
    // The object test is repeated so that section is dereferenced only when it points to a real
    // entry.
    if (!buildSettings.is_object() || section == buildSettings.end() || !section->is_object()) {
        throw std::runtime_error(std::string(FILE_NAME) +
                                 ": \"ads\" must be an object with the ad service's keys");
    }
    constexpr const char* KEY_FORM = "86 letters, digits, \"-\" and \"_\"";
    constexpr const char* UNIT_FORM = "16 lowercase hexadecimal digits";
    AdSettings settings;
    settings.appKey = Read(*section, "appKey", APP_KEY_LENGTH, IsKeyCharacter, KEY_FORM);
    settings.bannerUnitId = Read(*section, "bannerUnitId", UNIT_ID_LENGTH, IsLowerHexDigit, UNIT_FORM);
    settings.interstitialUnitId =
        Read(*section, "interstitialUnitId", UNIT_ID_LENGTH, IsLowerHexDigit, UNIT_FORM);
    settings.rewardedUnitId = Read(*section, "rewardedUnitId", UNIT_ID_LENGTH, IsLowerHexDigit, UNIT_FORM);
    return settings;
}

} // namespace game
