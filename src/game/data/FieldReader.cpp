/*
 * Picks members out of parsed JSON and turns them into checked numbers and colours. A caller gets
 * a value by reference from Need and passes it to Number, Whole or Colour; the first unfit value
 * ends the read with an exception that names the file and the field.
 */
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
    // The path is glued straight to the quoted key, so the caller ends it with its own separator:
    // where "balls[2]." and key "mass" give balls[2]."mass".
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

glm::vec4 FieldReader::Colour(const nlohmann::json& value, const std::string& field) const {
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    const std::string* text = value.is_string() ? &value.get_ref<const std::string&>() : nullptr;
    // The length is tested before any character is read, so an empty string never reaches index 0.
    bool valid = text != nullptr && text->size() == 7 && (*text)[0] == '#';
    for (std::size_t i = 1; valid && i < 7; ++i) {
        valid = digit((*text)[i]) >= 0;
    }
    if (!valid) {
        Fail(field, "must be a colour \"#rrggbb\"");
    }
    // Two digits make one byte: in "#ff8000" channel(3) reads 8 and 0, 8 * 16 + 0 = 128, and 128 /
    // 255 is about 0.502.
    const auto channel = [&](std::size_t at) {
        return static_cast<float>(digit((*text)[at]) * 16 + digit((*text)[at + 1])) / 255.0f;
    };
    return {channel(1), channel(3), channel(5), 1.0f};
}

} // namespace game
