#pragma once
// The ad service's per-build settings: the application key and one banner, one interstitial and
// one rewarded-video ad unit. They come from the "ads" section of assets/build-settings.json.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct AdSettings {
    static constexpr const char* FILE_NAME = "build-settings.json";
    static constexpr std::size_t APP_KEY_LENGTH = 86; // letters, digits, "-" and "_"
    static constexpr std::size_t UNIT_ID_LENGTH = 16; // lowercase hexadecimal digits

    std::string appKey;
    std::string bannerUnitId;
    std::string interstitialUnitId;
    std::string rewardedUnitId;

    // Reads the "ads" section of the build settings. Throws std::runtime_error naming the file
    // and the field when one is missing or not of its form.
    [[nodiscard]] static AdSettings FromBuildSettings(const nlohmann::json& buildSettings);
};

} // namespace game
