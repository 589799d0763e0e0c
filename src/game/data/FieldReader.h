#pragma once
// Reads the fields of a designer data file, failing with the file's name and the field's path so
// that a broken file says where it is broken. Every number has a range, so that a typo can turn
// neither into infinity nor into a wrapped integer.

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace game {

struct FieldReader {
    std::string fileName;

    // Throws std::runtime_error "<file>: field <field> <problem>".
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;
    // The member key of object, which must be an object; where is the path of object.
    const nlohmann::json& Need(const nlohmann::json& object, const char* key, const std::string& where) const;
    // A number from minimum to maximum, read as float.
    float Number(const nlohmann::json& value, const std::string& field, double minimum, double maximum) const;
    // A whole number from minimum to maximum.
    std::int32_t Whole(const nlohmann::json& value, const std::string& field, std::int32_t minimum,
                       std::int32_t maximum) const;
    // A colour written exactly as "#" and six hexadecimal digits (no sign, blank or shorthand),
    // opaque.
    glm::vec4 Colour(const nlohmann::json& value, const std::string& field) const;
};

} // namespace game
