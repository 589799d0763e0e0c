#pragma once
// The authoring side of BreakableObjectPiecesDecreaser: thins the hidden inner pieces of every
// block of a block set, as the command does on a built block, and gives back the data to save.

#include <cstdint>
#include <ostream>
#include <string>

#include "game/entities/blocks/BlockSetData.h"

namespace game {

// Thins each block as the decreaser component does on the built block (its log lines go to
// `log`), on the data itself: a piece is inner when its six neighbours are pieces too, looked up
// in a grid of the block's cells, so the cost grows with the pieces, not with their square. The
// same seed thins the same pieces, and the pieces the component would.
[[nodiscard]] BlockSetData DecreaseBlockSetPieces(const BlockSetData& data, std::ostream& log,
                                                  std::uint32_t seed);

// The most pieces the tool reads: shapes may be larger than the game plays before they are
// thinned (a full grid of BlockSetData::MAX_SIDE cells a side).
inline constexpr std::size_t MAX_AUTHORING_PIECES =
    static_cast<std::size_t>(BlockSetData::MAX_SIDE) * BlockSetData::MAX_SIDE * BlockSetData::MAX_SIDE;

// `rubbledrop --decrease-pieces FILE`: reads the block set FILE, thins it and writes it back in
// place (through a temporary file). A file the tool cannot read, and a result the game would
// refuse (more than BlockSetData::MAX_PIECES pieces, ...), write nothing and leave FILE as it
// was. Returns 0, or 1 after writing the reason to `log`.
int RunDecreasePiecesTool(const std::string& file, std::ostream& log, std::uint32_t seed = 1);

} // namespace game
