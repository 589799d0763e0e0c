#pragma once
// What holds a block set up: the face neighbours of every piece (within its block and across the
// touching blocks of the set) and which pieces stand on the ground. A held piece that no chain of
// held pieces links to the ground would hang in the air, so the contacts free it; the same graph
// tells how far the set has really come apart (pieces moved from where they were built).
//
// Lives on the set's root next to the BreakableObjectController; the graph is built once, from the
// pieces where the template put them, on the first frame or the first question.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

namespace game {

class BreakableObject;

class BreakableObjectSupport : public engine::Component {
public:
    float pieceSize = 0.0f; // the set's piece edge, set by the template; greater than 0

    // Frees every held piece that no held path links to the ground (one damage step on its block
    // each, the block's solid mesh hidden) and appends it to `freed`. Returns how many it freed.
    int FreeUnsupported(std::vector<engine::Rigidbody*>& freed);
    // Held pieces that no held path links to the ground.
    [[nodiscard]] int CountUnsupported();
    // Per body of `bodies`, the level direction (world space, unit or zero) of the shortest way out
    // to open air (a side or top that no piece was built against, or whose piece has left) through
    // pieces no longer held: where a freed piece has room to go instead of into what still stands.
    // Zero for a body that is not one of the set's pieces or that held pieces shut in.
    [[nodiscard]] std::vector<glm::vec3> WaysOut(const std::vector<engine::Rigidbody*>& bodies);
    // Per block, the percentage of its pieces now more than half a piece from where they were
    // built; averaged over the blocks (0 with no blocks).
    [[nodiscard]] float GetDisplacedRate();
    // Where the pieces that show a face to the outside were built, in world space: all that the
    // set's outline on screen depends on.
    [[nodiscard]] std::vector<glm::vec3> GetBuiltOutline();
    // The set's larger footprint side as built, in world units (0 with no pieces).
    [[nodiscard]] float GetBuiltWidth();

protected:
    void Start() override;

private:
    struct Piece {
        engine::Rigidbody* body = nullptr;
        BreakableObject* block = nullptr;
        std::size_t blockIndex = 0;
        glm::vec3 start{0.0f}; // in the root's space
        bool ground = false;
        bool outer = false;     // fewer than six neighbours
        std::uint8_t faces = 0; // bit 2 * axis + (1 on the + side): a neighbour there
    };

    void Build();
    // Per piece, whether a held path links it to the ground (false for pieces no longer held).
    [[nodiscard]] std::vector<bool> Supported();
    [[nodiscard]] static bool IsHeld(const Piece& piece);
    // More than half a piece from where it was built.
    [[nodiscard]] bool IsDisplaced(const Piece& piece) const;

    bool _built = false;
    std::size_t _blocks = 0;
    glm::vec3 _builtLow{0.0f};
    glm::vec3 _builtHigh{0.0f};
    std::vector<Piece> _pieces;
    // The neighbours of piece i are _neighbours[_firstNeighbour[i] .. _firstNeighbour[i + 1]).
    std::vector<std::uint32_t> _firstNeighbour;
    std::vector<std::uint32_t> _neighbours;
    std::unordered_map<const engine::Rigidbody*, std::uint32_t> _indexOf;
};

} // namespace game
