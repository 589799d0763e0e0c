#pragma once
// The designer-data form of SerializableDictionary: {"_elements": [{"_key": k, "_value": v}, ...]}
// or the bare list [{"_key": k, "_value": v}, ...]. Keys and values use their own JSON
// conversions (enumerations as numbers). A missing or mistyped field throws std::runtime_error
// naming the field, e.g. "_elements[2]._key"; the caller adds the file name.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "utils/SerializableDictionary.h"

namespace utils {

namespace detail {

// Reads `field` of `entry`; `prefix` places the entry in the file for the error message.
template <class T>
T ReadPairField(const nlohmann::json& entry, const char* field, const std::string& prefix) {
    const std::string where = prefix + field;
    const auto it = entry.find(field);
    if (it == entry.end()) {
        throw std::runtime_error("\"" + where + "\" is missing");
    }
    try {
        return it->template get<T>();
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("\"" + where + "\" has the wrong type: " + e.what());
    }
}

} // namespace detail

template <class TKey, class TValue> void from_json(const nlohmann::json& json, Pair<TKey, TValue>& pair) {
    if (!json.is_object()) {
        throw std::runtime_error("a pair must be an object with \"_key\" and \"_value\"");
    }
    pair.Set(detail::ReadPairField<TKey>(json, "_key", ""),
             detail::ReadPairField<TValue>(json, "_value", ""));
}

template <class TKey, class TValue> void to_json(nlohmann::json& json, const Pair<TKey, TValue>& pair) {
    json = nlohmann::json{{"_key", pair.Key()}, {"_value", pair.Value()}};
}

template <class TKey, class TValue>
void from_json(const nlohmann::json& json, SerializableDictionary<TKey, TValue>& dictionary) {
    const nlohmann::json* list = &json;
    if (json.is_object()) {
        const auto it = json.find("_elements");
        if (it == json.end()) {
            throw std::runtime_error("\"_elements\" is missing");
        }
        list = &*it;
    }
    if (!list->is_array()) {
        throw std::runtime_error("\"_elements\" must be a list of {\"_key\", \"_value\"} entries");
    }
    std::vector<Pair<TKey, TValue>> elements;
    elements.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string prefix = "_elements[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            throw std::runtime_error("\"" + prefix + "\" must be an object with \"_key\" and \"_value\"");
        }
        elements.emplace_back(detail::ReadPairField<TKey>(entry, "_key", prefix + "."),
                              detail::ReadPairField<TValue>(entry, "_value", prefix + "."));
    }
    dictionary = SerializableDictionary<TKey, TValue>(std::move(elements));
}

template <class TKey, class TValue>
void to_json(nlohmann::json& json, const SerializableDictionary<TKey, TValue>& dictionary) {
    nlohmann::json list = nlohmann::json::array();
    for (const Pair<TKey, TValue>& pair : dictionary) {
        list.push_back(pair);
    }
    json = nlohmann::json{{"_elements", std::move(list)}};
}

} // namespace utils
