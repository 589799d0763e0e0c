#pragma once
// The authoring side of the voxel editor: turns the models of a MagicaVoxel file into a block set
// of the level table, one piece per voxel, each keeping its palette colour as its shade.

#include <ostream>
#include <string>

#include "game/entities/blocks/BlockSetData.h"
#include "game/entities/blocks/VoxFile.h"

namespace game {

struct VoxImportOptions {
    float pieceSize = 0.2f;
    // One block per model the scene shows, or one per row of eight palette colours (the editor
    // shows its palette in rows, and designers keep a part's colours in one).
    enum class Blocks { Model, PaletteRow } blocks = Blocks::Model;
};

// The set named `name` of the scene's models where the scene places them, the file's z-up axes
// turned to the game's y-up ones (the editor's front, seen from -y, faces the game's camera).
// A cell two models both fill goes to the first. Throws std::runtime_error naming `fileName` for
// a block past BlockSetData::MAX_SIDE a side or with more shades than a block may hold.
[[nodiscard]] BlockSetData BlockSetFromVox(const VoxScene& scene, const std::string& name,
                                           const VoxImportOptions& options, const std::string& fileName);

// `rubbledrop --import-vox FILE --out SET.json`: writes the set (named after SET, capitalised) and
// lists it in the blocksets.json beside it, when there is one, so that the game loads it and its
// preview. A file it cannot read or a set the game would refuse writes nothing. Returns 0, or 1
// after one line naming the file and what is wrong.
int RunImportVoxTool(const std::string& file, const std::string& out, const VoxImportOptions& options,
                     std::ostream& log);

} // namespace game
