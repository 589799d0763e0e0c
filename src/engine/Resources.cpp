#include "engine/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/data/FileReading.h"
#include "engine/data/JsonReading.h"

// Where an installation keeps the assets, from its bin/ (CMake sets it from the install layout).
#ifndef RUBBLEDROP_INSTALLED_ASSETS
#define RUBBLEDROP_INSTALLED_ASSETS "../share/rubbledrop/assets"
#endif

namespace engine {

Resources::Resources(std::filesystem::path assetsDir) : _assetsDir(std::move(assetsDir)) {}
Resources::~Resources() = default;

std::filesystem::path Resources::DefaultAssetsDir() {
    if (const char* env = std::getenv("RUBBLEDROP_ASSETS"); env != nullptr && *env != '\0') {
        return env;
    }
    // Found from the program's own place, whatever the working folder: beside it in a build folder
    // (the build links assets/ there; bench/ and fuzz/ programs look one folder up), or where the
    // installation puts them relative to its bin/.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path dir = program.parent_path();
        for (const std::filesystem::path& candidate :
             {dir / "assets", dir.parent_path() / "assets", dir / RUBBLEDROP_INSTALLED_ASSETS}) {
            if (std::filesystem::is_directory(candidate, error)) {
                return candidate.lexically_normal();
            }
        }
    }
    // Without /proc (the web build's virtual file system) the assets sit in the working folder.
    return "assets";
}

std::filesystem::path Resources::AssetPath(const std::string& relativePath) const {
    const std::filesystem::path relative(relativePath);
    // Asset paths come from designer data; keep them inside the assets folder.
    if (relative.is_absolute() || relativePath.find("..") != std::string::npos) {
        // The test is on the text, so a name like "a..b.json" is refused too.
        throw std::runtime_error("Resources: asset path \"" + relativePath + "\" leaves the assets folder");
    }
    return _assetsDir / relative;
}

void Resources::RegisterTemplate(const std::string& path, ObjectTemplate objectTemplate) {
    // Replacing assigns into the existing map node, so pointers from FindTemplate stay valid but
    // see the new template.
    _templates.insert_or_assign(path, std::move(objectTemplate));
}

const ObjectTemplate* Resources::FindTemplate(const std::string& path) const {
    auto it = _templates.find(path);
    return it == _templates.end() ? nullptr : &it->second;
}

const ObjectTemplate& Resources::GetTemplate(const std::string& path) const {
    if (const ObjectTemplate* found = FindTemplate(path)) {
        return *found;
    }
    throw std::runtime_error("Resources: no object template at \"" + path + "\"");
}

bool Resources::HasAsset(const std::string& relativePath) const {
    std::error_code error;
    // The error code turns file system failures into false; AssetPath can still throw.
    return std::filesystem::is_regular_file(AssetPath(relativePath), error);
}

const nlohmann::json& Resources::LoadJson(const std::string& relativePath) {
    if (auto it = _json.find(relativePath); it != _json.end()) {
        return *it->second;
    }
    const std::filesystem::path file = AssetPath(relativePath);
    const std::string text = ReadRegularFile(file, MAX_DESIGNER_FILE_BYTES, "a designer file");
    auto parsed = std::make_unique<nlohmann::json>(ParseJsonDocument(text, file.string()));
    const nlohmann::json& ref = *parsed;
    _json.emplace(relativePath, std::move(parsed));
    return ref;
}

} // namespace engine
