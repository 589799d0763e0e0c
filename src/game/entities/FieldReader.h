#pragma once
// Reads the fields of a designer data file, failing with the file's name and the field's path so
// that a broken file says where it is broken.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct FieldReader {
    std::string fileName;

    // Throws std::runtime_error "<file>: field <field> <problem>".
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;
    // The member key of object, which must be an object; where is the path of object.
    const nlohmann::json& Need(const nlohmann::json& object, const char* key, const std::string& where) const;
    // A number read as float.
    float Number(const nlohmann::json& value, const std::string& field) const;
    // A whole number.
    std::int32_t Whole(const nlohmann::json& value, const std::string& field) const;
};

} // namespace game
