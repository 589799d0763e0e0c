/*
 * Keeps a square table of which layer pairs collide and builds it from designer JSON. FromJson
 * loads the layer names before the ignored pairs, because a pair may refer to a layer by name.
 * ReadIgnored then resolves both ends of a pair with ReadLayer and clears it through Set.
 * Malformed input throws, so the caller gets a complete matrix or none.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

void CheckLayer(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        throw std::out_of_range("LayerCollisionMatrix: layer " + std::to_string(layer) + " is outside 0..31");
    }
}

int ReadLayer(const LayerCollisionMatrix& matrix, const nlohmann::json& value, const std::string& where) {
    if (value.is_number()) {
        // Checked before narrowing: a layer of 2^32 + 6 must not wrap to 6.
        const bool inRange = value.is_number_unsigned()
                                 ? value.get<std::uint64_t>() < LAYER_COUNT
                                 : value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
                                       value.get<std::int64_t>() < LAYER_COUNT;
        // The JSON library stores 6 as unsigned, -1 as signed and 6.0 as floating point, so each
        // kind has its own test. The first passes; the other two are refused, 6.0 even though its
        // value is whole.
        if (!inRange) {
            throw std::runtime_error(where + " is layer " + value.dump() + ", outside 0..31");
        }
        return value.get<int>();
    }
    if (value.is_string()) {
        const int layer = matrix.LayerFromName(value.get<std::string>());
        if (layer < 0) {
            throw std::runtime_error(where + " names an unknown layer \"" + value.get<std::string>() + "\"");
        }
        return layer;
    }
    throw std::runtime_error(where + " must be a layer name or number");
}

void ReadIgnored(LayerCollisionMatrix& matrix, const nlohmann::json& json, const std::string& fileName) {
    const char* field = "ignore";
    if (!json.contains(field)) {
        return;
    }
    const nlohmann::json& pairs = json.at(field);
    const std::string base = fileName + ": field \"" + field + "\"";
    if (!pairs.is_array()) {
        throw std::runtime_error(base + " must be an array of layer pairs");
    }
    // The index goes into the error text, so a bad third entry is reported as "ignore"[2]. A pair
    // may name one layer twice, which stops that layer from meeting itself.
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::string where = base + "[" + std::to_string(i) + "]";
        const nlohmann::json& pair = pairs[i];
        if (!pair.is_array() || pair.size() != 2) {
            throw std::runtime_error(where + " must be a pair of layers");
        }
        matrix.Set(ReadLayer(matrix, pair[0], where), ReadLayer(matrix, pair[1], where), false);
    }
}

} // namespace

void LayerCollisionMatrix::Set(int layerA, int layerB, bool collide) {
    CheckLayer(layerA);
    CheckLayer(layerB);
    // Both orders are written to keep the table symmetric: layers 2 and 5 fill slots 2 * 32 + 5 =
    // 69 and 5 * 32 + 2 = 162.
    _collides[static_cast<std::size_t>(layerA * LAYER_COUNT + layerB)] = collide;
    _collides[static_cast<std::size_t>(layerB * LAYER_COUNT + layerA)] = collide;
}

bool LayerCollisionMatrix::Collides(int layerA, int layerB) const {
    CheckLayer(layerA);
    CheckLayer(layerB);
    return _collides[static_cast<std::size_t>(layerA * LAYER_COUNT + layerB)];
}

int LayerCollisionMatrix::LayerFromName(std::string_view name) const {
    for (std::size_t i = 0; i < _layerNames.size(); ++i) {
        // An empty entry holds the place of an unnamed layer and cannot be looked up. With
        // duplicate names the lowest number wins.
        if (!name.empty() && _layerNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

LayerCollisionMatrix LayerCollisionMatrix::FromJson(const nlohmann::json& json, const std::string& fileName) {
    if (!json.is_object()) {
        throw std::runtime_error(fileName + ": must hold a JSON object");
    }
    LayerCollisionMatrix matrix;
    if (json.contains("layers")) {
        const nlohmann::json& names = json.at("layers");
        // The size limit also keeps the indices LayerFromName returns inside the table.
        if (!names.is_array() || names.size() > LAYER_COUNT) {
            throw std::runtime_error(fileName + ": field \"layers\" must be an array of at most 32 names");
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!names[i].is_string()) {
                throw std::runtime_error(fileName + ": field \"layers\"[" + std::to_string(i) +
                                         "] must be a string");
            }
            matrix._layerNames.push_back(names[i].get<std::string>());
        }
    }
    ReadIgnored(matrix, json, fileName);
    return matrix;
}

} // namespace engine
