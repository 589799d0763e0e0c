#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Rigidbody;
}

namespace game {

// A ball's trigger met a breakable block; the rate is that block's damage before the contact, as a
// whole number, or 1 when it is still 0. The position is the ball's, in the world, where it met the
// block; the pieces are those the contact freed (with what they held up), live with the scene.
class ContactSignal {
public:
    explicit ContactSignal(std::int32_t collapseRate, glm::vec3 position = {},
                           std::vector<engine::Rigidbody*> freedPieces = {})
        : _collapseRate(collapseRate), _position(position), _freedPieces(std::move(freedPieces)) {}

    [[nodiscard]] std::int32_t GetCollapseRate() const { return _collapseRate; }
    [[nodiscard]] glm::vec3 GetPosition() const { return _position; }
    [[nodiscard]] const std::vector<engine::Rigidbody*>& GetFreedPieces() const { return _freedPieces; }

private:
    std::int32_t _collapseRate;
    glm::vec3 _position;
    std::vector<engine::Rigidbody*> _freedPieces;
};

} // namespace game
