#pragma once
// Resources by path: object templates registered in code under resource paths ("Balls/Default"),
// and the JSON files of the assets folder ("setting.json"), parsed once and kept.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/ObjectTemplate.h"

namespace engine {

class Resources {
public:
    explicit Resources(std::filesystem::path assetsDir);
    ~Resources();

    // The folder the JSON assets are read from: RUBBLEDROP_ASSETS in the environment, else the one
    // found from the program's own place (beside it in a build folder, share/rubbledrop/assets of an
    // installation), else assets/ in the working folder.
    [[nodiscard]] static std::filesystem::path DefaultAssetsDir();
    [[nodiscard]] const std::filesystem::path& GetAssetsDir() const { return _assetsDir; }
    [[nodiscard]] std::filesystem::path AssetPath(const std::string& relativePath) const;

    // Registering a path twice replaces the first template.
    void RegisterTemplate(const std::string& path, ObjectTemplate objectTemplate);
    [[nodiscard]] const ObjectTemplate* FindTemplate(const std::string& path) const;
    // Throws std::runtime_error naming the path when nothing is registered there.
    [[nodiscard]] const ObjectTemplate& GetTemplate(const std::string& path) const;

    [[nodiscard]] bool HasAsset(const std::string& relativePath) const;
    // Throws std::runtime_error naming the file when it is missing or not valid JSON.
    [[nodiscard]] const nlohmann::json& LoadJson(const std::string& relativePath);

private:
    std::filesystem::path _assetsDir;
    std::map<std::string, ObjectTemplate, std::less<>> _templates;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> _json;
};

} // namespace engine
