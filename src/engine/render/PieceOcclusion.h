#pragma once
// Ambient occlusion of a cube piece held in a grid of pieces, worked out once from its neighbours
// when the block is built: per face corner, how many of the three cells beside that corner, one
// step out from the face, are filled (0 to 3: the crease where a face meets a wall darkens); per
// face, how near a filled cell straight out from it is, two to five cells away (0 to 3: under an
// overhang or facing a wall across a gap). Packed into the two words of InstanceData::occlusion.
//
// Faces: 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z. A face's corners run over its two other axes in
// order (x before y before z): corner bit 0 is the first axis' sign (1 for +), bit 1 the second's.

#include <array>
#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

namespace engine {

struct PieceOcclusion {
    PieceOcclusion() = delete;

    using Packed = std::array<std::uint32_t, 2>;
    static constexpr std::uint32_t PRESENT = 0x80000000u; // in word 1: the piece has grid occlusion

    // From `filled`, which tells whether a cell of the grid holds a piece.
    [[nodiscard]] static Packed FromGrid(const std::function<bool(const glm::ivec3&)>& filled,
                                         const glm::ivec3& cell);
    [[nodiscard]] static int Corner(const Packed& packed, int face, int corner);
    [[nodiscard]] static int Cavity(const Packed& packed, int face);
};

} // namespace engine
