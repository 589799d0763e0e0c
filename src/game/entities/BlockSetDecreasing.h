#pragma once
// The authoring side of BreakableObjectPiecesDecreaser: thins the hidden inner pieces of every
// block of a block set, as the command does on a built block, and gives back the data to save.

#include <cstdint>
#include <ostream>
#include <string>

#include "game/entities/BlockSetData.h"

namespace game {

// Builds each block, runs the decreaser on it (its log lines go to `log`) and keeps the pieces
// still in the block. The same seed thins the same pieces.
[[nodiscard]] BlockSetData DecreaseBlockSetPieces(const BlockSetData& data, std::ostream& log,
                                                  std::uint32_t seed);

// `rubbledrop --decrease-pieces FILE`: reads the block set FILE, thins it and writes it back in
// place (through a temporary file, so a failure leaves FILE as it was). Returns 0, or 1 after
// writing the reason to `log`.
int RunDecreasePiecesTool(const std::string& file, std::ostream& log, std::uint32_t seed = 1);

} // namespace game
