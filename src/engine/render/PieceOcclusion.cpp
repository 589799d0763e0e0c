/*
 * FromGrid probes the cells around one piece through a callback and packs what it finds as two-bit
 * levels into two words; Corner and Cavity unpack single levels again. Writer and readers share
 * CornerShift and CAVITY_SHIFT, so a change of layout must go through those and through whatever
 * else decodes the words.
 */
#include "engine/render/PieceOcclusion.h"

namespace engine {

namespace {

struct Face {
    glm::ivec3 normal;
    glm::ivec3 first;  // the corners' first axis
    glm::ivec3 second; // and second
};

constexpr int FACES = 6;
const Face FACE_AXES[FACES] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

// Bit offsets: corners of faces 0-3 in word 0, of faces 4-5 in the low half of word 1; the
// cavities above them.
int CornerShift(int face, int corner) {
    // Face 5, corner 3 gives 1 * 8 + 6 = 14, so faces 4 and 5 end at bit 15 of word 1.
    return (face % 4) * 8 + corner * 2;
}
// Six cavities take bits 16 to 27 of word 1, clear of PRESENT at bit 31.
constexpr int CAVITY_SHIFT = 16;

} // namespace

PieceOcclusion::Packed PieceOcclusion::FromGrid(const std::function<bool(const glm::ivec3&)>& filled,
                                                const glm::ivec3& cell) {
    // PRESENT keeps word 1 nonzero even for a piece without neighbours; Renderer::WorldMatrixOf
    // tests that word.
    Packed packed{0u, PRESENT};
    for (int face = 0; face < FACES; ++face) {
        const Face& f = FACE_AXES[face];
        const glm::ivec3 out = cell + f.normal;
        for (int corner = 0; corner < 4; ++corner) {
            const glm::ivec3 a = f.first * ((corner & 1) != 0 ? 1 : -1);
            const glm::ivec3 b = f.second * ((corner & 2) != 0 ? 1 : -1);
            const bool sideA = filled(out + a);
            const bool sideB = filled(out + b);
            // Two walls meeting at the corner hide it whatever the cell between them holds.
            const int level = sideA && sideB ? 3 : int(sideA) + int(sideB) + int(filled(out + a + b));
            packed[face < 4 ? 0 : 1] |= static_cast<std::uint32_t>(level) << CornerShift(face, corner);
        }
        int cavity = 0;
        // The nearest filled cell decides. The cell touching the face, at distance one, is not
        // probed here.
        if (filled(cell + f.normal * 2)) {
            cavity = 3;
        } else if (filled(cell + f.normal * 3)) {
            cavity = 2;
        } else if (filled(cell + f.normal * 4) || filled(cell + f.normal * 5)) {
            cavity = 1;
        }
        packed[1] |= static_cast<std::uint32_t>(cavity) << (CAVITY_SHIFT + face * 2);
    }
    return packed;
}

int PieceOcclusion::Corner(const Packed& packed, int face, int corner) {
    return static_cast<int>((packed[face < 4 ? 0 : 1] >> CornerShift(face, corner)) & 3u);
}

int PieceOcclusion::Cavity(const Packed& packed, int face) {
    return static_cast<int>((packed[1] >> (CAVITY_SHIFT + face * 2)) & 3u);
}

} // namespace engine
