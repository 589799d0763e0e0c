#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace game {

// A ball's trigger met a breakable block; the rate is that block's damage as a whole number, or 1
// when it is still 0. The position is the ball's, in the world, where it met the block.
class ContactSignal {
public:
    explicit ContactSignal(std::int32_t collapseRate, glm::vec3 position = {})
        : _collapseRate(collapseRate), _position(position) {}

    [[nodiscard]] std::int32_t GetCollapseRate() const { return _collapseRate; }
    [[nodiscard]] glm::vec3 GetPosition() const { return _position; }

private:
    std::int32_t _collapseRate;
    glm::vec3 _position;
};

} // namespace game
