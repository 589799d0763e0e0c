#include "game/data/FieldReader.h"

#include "engine/data/JsonReading.h"

namespace game {

void FieldReader::Fail(const std::string& field, const std::string& problem) const {
    engine::FailJsonField(fileName, field, problem);
}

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

float FieldReader::Number(const nlohmann::json& value, const std::string& field, double minimum,
                          double maximum) const {
    return engine::ReadRangedFloat(value, fileName, field, minimum, maximum);
}

std::int32_t FieldReader::Whole(const nlohmann::json& value, const std::string& field, std::int32_t minimum,
                                std::int32_t maximum) const {
    return engine::ReadRangedInt(value, fileName, field, minimum, maximum);
}

} // namespace game
