#pragma once
// Helpers shared by the two stored records: number text that reads back exactly, and strict field
// readers that reject a value of the wrong shape.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// A stored text that is not a record of the expected shape; the message names the field.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The shortest decimal text that reads back to the same 32-bit float (1.1f gives "1.1", 2.0f
// gives "2"). Not-a-number and infinities, which JSON cannot hold, are written as 0.
[[nodiscard]] std::string FormatFloat(float value);

// Parses `text` as JSON; throws RecordError unless it is a JSON object.
[[nodiscard]] nlohmann::json ParseRecordObject(std::string_view text);

// The record's text: `{"key":value,...}` with one entry per field of `fields` (each with a `key`),
// in their order; `write(text, field)` appends the field's value to `text`.
template <class Fields, class Write>
[[nodiscard]] std::string WriteRecordObject(const Fields& fields, Write write) {
    std::string text = "{";
    for (const auto& field : fields) {
        if (text.size() > 1) {
            text += ',';
        }
        text += '"';
        text += field.key;
        text += "\":";
        write(text, field);
    }
    text += '}';
    return text;
}

// Calls `read(field, value)` for each field of `fields` that `object` holds, in the fields'
// order; a field the object lacks is passed over.
template <class Fields, class Read>
void ReadStoredFields(const nlohmann::json& object, const Fields& fields, Read read) {
    for (const auto& field : fields) {
        if (const auto found = object.find(field.key); found != object.end()) {
            read(field, *found);
        }
    }
}

// Strict readers of one field's value; each throws RecordError naming `key` when the value does
// not fit. Whole numbers accept any JSON number form of a whole value (2, 2.0, 2e0).
[[nodiscard]] bool ReadBool(const nlohmann::json& value, std::string_view key);
[[nodiscard]] std::int32_t ReadInt32(const nlohmann::json& value, std::string_view key);
// Reads back exactly the float that FormatFloat wrote, whatever path the number took.
[[nodiscard]] float ReadFloat(const nlohmann::json& value, std::string_view key);

// Brings a read record's fields into their ranges, as the designer files are checked: a value
// outside is clamped to the nearer end, and each change is noted as "\"field\" 2147483647 (now
// 100)" for the one line that names them.
class RangeFixes {
public:
    void Clamp(std::int32_t& value, std::int32_t minimum, std::int32_t maximum, std::string_view field);
    void Clamp(float& value, float minimum, float maximum, std::string_view field);
    void Note(std::string_view field, std::string_view was, std::string_view now);

    [[nodiscard]] const std::vector<std::string>& GetNotes() const { return _notes; }

private:
    std::vector<std::string> _notes;
};

} // namespace game
