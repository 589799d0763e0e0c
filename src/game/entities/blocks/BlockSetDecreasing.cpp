/*
 * Thins the hidden inner pieces of block sets as data, and offers this as a tool that rewrites a
 * file in place. The tool reads and parses the file, thins each block, turns the result into text
 * and parses that text again. Only then does it write a temporary file and rename it over the
 * original, so a refused result never touches the disk. One random generator runs through the
 * blocks in order, so the outcome depends on the seed and on that order.
 */
#include "game/entities/blocks/BlockSetDecreasing.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/FileReading.h"
#include "engine/data/JsonReading.h"
#include "game/entities/blocks/BreakableObjectPiecesDecreaser.h"

namespace game {

namespace {

// Which cells of a block are pieces: one flag per cell of the block's grid.
class FilledGrid {
public:
    // Each cell must lie inside the block's gridSize, as the writes are not bounds-checked. The
    // grid keeps no reference to the block.
    explicit FilledGrid(const BlockData& block) : _size(block.gridSize) {
        _filled.assign(static_cast<std::size_t>(_size.x) * static_cast<std::size_t>(_size.y) *
                           static_cast<std::size_t>(_size.z),
                       0);
        for (const glm::ivec3& c : block.cells) {
            _filled[Index(c)] = 1;
        }
    }
    // A cell outside the grid is not a piece, so a piece on the border is never inner.
    [[nodiscard]] bool Has(const glm::ivec3& c) const {
        return glm::all(glm::greaterThanEqual(c, glm::ivec3(0))) && glm::all(glm::lessThan(c, _size)) &&
               _filled[Index(c)] != 0;
    }

private:
    // y is the slowest axis, then z, then x. In a grid of 4 x 3 x 2, cell (3, 1, 0) has index (1 *
    // 2 + 0) * 4 + 3 = 11.
    [[nodiscard]] std::size_t Index(const glm::ivec3& c) const {
        return (static_cast<std::size_t>(c.y) * static_cast<std::size_t>(_size.z) +
                static_cast<std::size_t>(c.z)) *
                   static_cast<std::size_t>(_size.x) +
               static_cast<std::size_t>(c.x);
    }

    glm::ivec3 _size;
    std::vector<std::uint8_t> _filled;
};

// Leaves in `block` the pieces the decreaser would (their shades with them).
void ThinBlock(BlockData& block, std::ostream& log, std::mt19937& random) {
    log << "parça düşürmeyi denedim\n";
    // The component finds every piece's renderer and the block's own solid one, which has the
    // outer colour.
    const std::size_t renderers = block.cells.size() + 1;
    log << "liste doluyor\n";
    const FilledGrid filled(block);
    std::vector<std::size_t> removable; // indices into block.cells, in the block's order
    // A full 3 x 3 x 3 block has one such piece, its centre. The grid is not updated later, so
    // what counts as inner is settled before anything is removed.
    for (std::size_t i = 0; i < block.cells.size(); ++i) {
        const glm::ivec3& c = block.cells[i];
        bool inner = true;
        for (const glm::ivec3& step : {glm::ivec3(1, 0, 0), glm::ivec3(-1, 0, 0), glm::ivec3(0, 1, 0),
                                       glm::ivec3(0, -1, 0), glm::ivec3(0, 0, 1), glm::ivec3(0, 0, -1)}) {
            inner = inner && filled.Has(c + step);
        }
        if (inner) {
            removable.push_back(i);
        }
    }
    log << "liste yok ediliyor\n";
    std::vector<std::uint8_t> removed(block.cells.size(), 0);
    // The half is taken of all renderers, not of the inner pieces: 27 pieces make 28 renderers and
    // a count of 14, though just one piece is removable. The callback gets a position in the
    // removable list, which has to be mapped back to an index into the cells.
    DrawRemovablePieces(renderers / 2, removable.size(), random,
                        [&](std::size_t index) { removed[removable[index]] = 1; });
    std::vector<glm::ivec3> kept;
    std::vector<std::uint8_t> keptShades;
    kept.reserve(block.cells.size());
    const bool shaded = block.cellShades.size() == block.cells.size();
    // Cells and shades are copied in one pass and in their old order, so they stay paired. An
    // unshaded block ends with an empty shade list.
    for (std::size_t i = 0; i < block.cells.size(); ++i) {
        if (removed[i] == 0) {
            kept.push_back(block.cells[i]);
            if (shaded) {
                keptShades.push_back(block.cellShades[i]);
            }
        }
    }
    block.cells = std::move(kept);
    block.cellShades = std::move(keptShades);
}

} // namespace

BlockSetData DecreaseBlockSetPieces(const BlockSetData& data, std::ostream& log, std::uint32_t seed) {
    // Shared by all blocks: a change to one block can alter which pieces the later ones lose.
    std::mt19937 random(seed);
    BlockSetData thinned = data;
    for (BlockData& block : thinned.blocks) {
        ThinBlock(block, log, random);
    }
    return thinned;
}

int RunDecreasePiecesTool(const std::string& file, std::ostream& log, std::uint32_t seed) {
    try {
        const std::string text =
            engine::ReadRegularFile(file, engine::MAX_DESIGNER_FILE_BYTES, "a designer file");
        // The larger authoring limit applies to the input alone; the second parse below uses the
        // default MAX_PIECES.
        const BlockSetData read =
            BlockSetData::FromJson(engine::ParseJsonDocument(text, file), file, MAX_AUTHORING_PIECES);
        const BlockSetData thinned = DecreaseBlockSetPieces(read, log, seed);
        const std::string written = thinned.ToJson().dump(2) + "\n";
        // What is written must be what the game reads: the same checks, the piece limit included.
        const std::string result = file + " (thinned)";
        (void)BlockSetData::FromJson(engine::ParseJsonDocument(written, result), result);
        const std::filesystem::path target(file);
        // Placed beside the target, so that the rename stays within one directory.
        const std::filesystem::path temporary = target.string() + ".tmp";
        {
            // The inner scope closes the stream before the rename. Binary mode keeps line endings
            // the same on every platform.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << written;
            if (!out) {
                // With an error code the removal does not throw, so the message about the failed
                // write is the one reported.
                std::error_code ignored;
                std::filesystem::remove(temporary, ignored);
                throw std::runtime_error(temporary.string() + ": cannot be written");
            }
        }
        // Replaces the existing file. A failure throws and ends in the handler below with a result
        // of 1.
        std::filesystem::rename(temporary, target);
        return 0;
    } catch (const std::exception& e) {
        log << "decrease-pieces: " << e.what() << '\n';
        return 1;
    }
}

} // namespace game
