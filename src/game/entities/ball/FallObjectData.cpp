/*
 * Turns the entry's nullable template pointer into a reference, so that callers of FallObject()
 * need no null check.
 */
#include "game/entities/ball/FallObjectData.h"

#include <stdexcept>

namespace game {

const engine::ObjectTemplate& FallObjectData::FallObject() const {
    if (fallObject == nullptr) {
        throw std::logic_error("FallObjectData: ball " + std::to_string(id) + " '" + name +
                               "' has no template");
    }
    return *fallObject;
}

} // namespace game
