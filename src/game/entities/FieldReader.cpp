/*
 * Checks the JSON type of a value before converting it, so that a wrong type is reported with file
 * and field.
 */
#include "game/entities/FieldReader.h"

#include <stdexcept>

namespace game {

void FieldReader::Fail(const std::string& field, const std::string& problem) const {
    throw std::runtime_error(fileName + ": field " + field + " " + problem);
}

// The key is appended directly to where, so a nested path must bring its own separator: "a". and
// key b give "a"."b". An empty where stands for the root.
const nlohmann::json& FieldReader::Need(const nlohmann::json& object, const char* key,
                                        const std::string& where) const {
    if (!object.is_object()) {
        Fail(where.empty() ? std::string("(root)") : where, "must be an object");
    }
    if (!object.contains(key)) {
        Fail(where + "\"" + key + "\"", "is missing");
    }
    return object.at(key);
}

float FieldReader::Number(const nlohmann::json& value, const std::string& field) const {
    if (!value.is_number()) {
        Fail(field, "must be a number");
    }
    return value.get<float>();
}

// Goes by how the number is written: 3 passes, 3.0 is a float and fails.
std::int32_t FieldReader::Whole(const nlohmann::json& value, const std::string& field) const {
    if (!value.is_number_integer()) {
        Fail(field, "must be a whole number");
    }
    return value.get<std::int32_t>();
}

} // namespace game
