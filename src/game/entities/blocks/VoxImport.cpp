/*
 * Turns a .vox file into a block set file. BlockSetFromVox places each shown voxel on a common
 * grid, groups the voxels into blocks by model or by palette row, and works out positions, cells
 * and shades from the bounds of the groups. RunImportVoxTool wraps it: it reads the file, converts
 * it, passes the finished text back through the game's own parser, and only then writes the set
 * and lists it in the index. Failures travel as exceptions up to that function, which logs them
 * and returns 1.
 */
#include "game/entities/blocks/VoxImport.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/data/JsonReading.h"

namespace game {

namespace {

// The colours of the six material types (Stone to Platinum) and the sky themes, as the shipped
// sets have them.
constexpr std::array<std::uint32_t, BlockSetData::MATERIAL_TYPES> MATERIALS{0x8e8b84, 0xece8e0, 0x626770,
                                                                            0xb26e38, 0xe9b82e, 0xb8c2ce};
constexpr std::array<std::uint32_t, 4> THEMES{0x7d8796, 0xc9b8a3, 0x5f6f80, 0xa3775a};

// Splits 0xRRGGBB into channels from 0 to 1: 0x8e8b84 gives 142, 139 and 132 over 255, about 0.56,
// 0.55 and 0.52. The shade scales the colour but leaves alpha at 1.
glm::vec4 Rgb(std::uint32_t rgb, float shade = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f * shade,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f * shade,
            static_cast<float>(rgb & 0xff) / 255.0f * shade, 1.0f};
}

struct Piece {
    glm::ivec3 cell; // in the game's axes
    std::uint8_t colour;
};

struct Part {
    std::string name;
    std::vector<Piece> pieces;
};

std::string ReadAll(const std::string& file) {
    // Binary mode keeps the bytes as they are; text mode may translate line ends on some platforms
    // and damage a .vox file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(file + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes beside the target and renames over it, so a write that fails here leaves the old target
// as it was.
void WriteThroughTemporary(const std::filesystem::path& target, const std::string& text) {
    const std::filesystem::path temporary = target.string() + ".tmp";
    {
        // The enclosing block closes the stream, and so flushes it, before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error(temporary.string() + ": cannot be written");
        }
    }
    std::filesystem::rename(temporary, target);
}

} // namespace

BlockSetData BlockSetFromVox(const VoxScene& scene, const std::string& name, const VoxImportOptions& options,
                             const std::string& fileName) {
    // Every voxel shown, in the game's axes, grouped into the parts that become blocks.
    std::map<std::tuple<int, int, int>, bool> taken;
    std::vector<Part> parts;
    std::map<std::size_t, std::size_t> rowPart;
    for (std::size_t i = 0; i < scene.instances.size(); ++i) {
        const VoxInstance& instance = scene.instances[i];
        const VoxModel& model = scene.models[instance.model];
        // Integer division rounds down, as VoxInstance asks: a side of 5 gives 2.
        const glm::ivec3 half = model.size / 2;
        if (options.blocks == VoxImportOptions::Blocks::Model) {
            parts.push_back({instance.name.empty() ? "Model" + std::to_string(i + 1) : instance.name, {}});
        }
        for (const VoxVoxel& v : model.voxels) {
            // Centres the voxel on its model, then turns and moves it. In a 5 x 5 x 5 model moved
            // by (0, 0, 10) without a turn, voxel (4, 2, 0) becomes (2, 0, 8), and the swap of y
            // and z below makes it cell (2, 8, 0), with height in y.
            const glm::ivec3 w = instance.translation + instance.rotation * (v.position - half);
            const glm::ivec3 cell(w.x, w.z, w.y);
            // Where instances overlap, the first one to fill a cell keeps it, so no two pieces
            // share a place.
            if (!taken.emplace(std::make_tuple(cell.x, cell.y, cell.z), true).second) {
                continue;
            }
            Part* part = nullptr;
            if (options.blocks == VoxImportOptions::Blocks::Model) {
                part = &parts.back();
            } else {
                // Eight palette indices make a row: 1 to 8 are row 0, and 9 starts row 1, named
                // Colours9to16. The reader refuses colour 0, so the subtraction does not wrap.
                const std::size_t row = (v.colour - 1u) / 8u;
                auto found = rowPart.find(row);
                if (found == rowPart.end()) {
                    // Stores an index and not a pointer, because parts may move its elements when
                    // it grows.
                    found = rowPart.emplace(row, parts.size()).first;
                    parts.push_back(
                        {"Colours" + std::to_string(row * 8 + 1) + "to" + std::to_string(row * 8 + 8), {}});
                }
                part = &parts[found->second];
            }
            part->pieces.push_back({cell, v.colour});
        }
    }
    // A model can end up empty when it has no voxels or when earlier ones took all its cells. This
    // waits until the loop is over, since rowPart holds indices into the list.
    parts.erase(std::remove_if(parts.begin(), parts.end(), [](const Part& p) { return p.pieces.empty(); }),
                parts.end());
    if (parts.empty()) {
        throw std::runtime_error(fileName + ": holds no voxel to make a piece of");
    }

    glm::ivec3 low(std::numeric_limits<int>::max());
    glm::ivec3 high(std::numeric_limits<int>::min());
    for (const Part& part : parts) {
        for (const Piece& p : part.pieces) {
            low = glm::min(low, p.cell);
            high = glm::max(high, p.cell);
        }
    }
    // The set stands on y = 0, centred on its origin in x and z, as the shipped sets.
    const float centreX = static_cast<float>(low.x + high.x + 1) * 0.5f;
    // The 1 is there because a cell reaches from its number to the next: cells 0 to 4 span 0 to 5,
    // with the centre at 2.5.
    const float centreZ = static_cast<float>(low.z + high.z + 1) * 0.5f;

    BlockSetData set;
    set.name = name;
    set.pieceSize = options.pieceSize;
    for (std::uint32_t theme : THEMES) {
        set.themeMaterials.push_back(Rgb(theme));
    }
    for (std::size_t b = 0; b < parts.size(); ++b) {
        Part& part = parts[b];
        BlockData block;
        block.name = part.name;
        // Neighbouring blocks a shade apart, so that their seams show.
        for (std::uint32_t material : MATERIALS) {
            block.materials.push_back(Rgb(material, b % 2 == 0 ? 1.0f : 0.96f));
        }
        block.thresholds = {1, 2, 3, 4, 5};
        block.breakRateMultiplier = {0, 1, 2, 3, 4, 5};
        glm::ivec3 partLow(std::numeric_limits<int>::max());
        glm::ivec3 partHigh(std::numeric_limits<int>::min());
        for (const Piece& p : part.pieces) {
            partLow = glm::min(partLow, p.cell);
            partHigh = glm::max(partHigh, p.cell);
        }
        // Both ends count, so cells 3 to 5 give a size of 3.
        block.gridSize = partHigh - partLow + 1;
        if (glm::any(glm::greaterThan(block.gridSize, glm::ivec3(BlockSetData::MAX_SIDE)))) {
            throw std::runtime_error(fileName + ": places block " + part.name + " over more than " +
                                     std::to_string(BlockSetData::MAX_SIDE) + " cells a side");
        }
        // A block is placed by the centre of its base. In a set over cells 0 to 4, a block over x
        // cells 0 and 1 lies at 0 + 1 - 2.5 = -1.5 pieces, and its height counts from the lowest
        // cell of the set.
        block.position = {
            (static_cast<float>(partLow.x) + static_cast<float>(block.gridSize.x) * 0.5f - centreX) *
                options.pieceSize,
            static_cast<float>(partLow.y - low.y) * options.pieceSize,
            (static_cast<float>(partLow.z) + static_cast<float>(block.gridSize.z) * 0.5f - centreZ) *
                options.pieceSize};
        // Bottom layer first, then rows along z and cells along x: the order the set's file lists them.
        std::sort(part.pieces.begin(), part.pieces.end(), [](const Piece& a, const Piece& b) {
            return std::tie(a.cell.y, a.cell.z, a.cell.x) < std::tie(b.cell.y, b.cell.z, b.cell.x);
        });
        std::map<std::uint8_t, std::uint8_t> shadeOf;
        for (const Piece& p : part.pieces) {
            block.cells.push_back(p.cell - partLow);
            // Without a palette cellShades stays empty; with one it gets an entry per cell, in
            // step with cells.
            if (!scene.hasPalette) {
                continue;
            }
            auto found = shadeOf.find(p.colour);
            if (found == shadeOf.end()) {
                // Tested before the push, so a block may use as many colours as there are shade
                // characters, but not one more.
                if (block.shades.size() == BlockSetData::SHADE_CHARACTERS.size()) {
                    throw std::runtime_error(fileName + ": paints block " + part.name + " in more than " +
                                             std::to_string(BlockSetData::SHADE_CHARACTERS.size()) +
                                             " colours, the most shades a block may hold");
                }
                const glm::u8vec4 c = scene.palette[p.colour - 1u];
                // Takes red, green and blue only; the palette's alpha is dropped and the shade is
                // opaque.
                block.shades.push_back(glm::vec4(glm::vec3(c) / 255.0f, 1.0f));
                // Numbers start at 1, as the size is taken after the push: shade n is
                // block.shades[n - 1].
                found = shadeOf.emplace(p.colour, static_cast<std::uint8_t>(block.shades.size())).first;
            }
            block.cellShades.push_back(found->second);
        }
        set.blocks.push_back(std::move(block));
    }
    return set;
}

int RunImportVoxTool(const std::string& file, const std::string& out, const VoxImportOptions& options,
                     std::ostream& log) {
    try {
        const std::string bytes = ReadAll(file);
        const VoxScene scene = ReadVoxFile(bytes, file, BlockSetData::MAX_PIECES);
        const std::filesystem::path target(out);
        // The set is named after the output file: sets/castle.json gives Castle.
        std::string name = target.stem().string();
        if (name.empty()) {
            throw std::runtime_error(out + ": names no block set");
        }
        // The cast matters because toupper is undefined for negative char values.
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        const BlockSetData set = BlockSetFromVox(scene, name, options, file);
        const std::string written = set.ToJson().dump(1) + "\n";
        // What is written must be what the game reads: the same checks, the piece limit included.
        const std::string result = out + " (imported from " + file + ")";
        (void)BlockSetData::FromJson(engine::ParseJsonDocument(written, result), result);
        // Comes after the parse above, so a set that is refused leaves an existing target alone,
        // and before the index, so that no entry is added for a set whose write failed.
        WriteThroughTemporary(target, written);

        // Listed in the index beside it, the game builds the set and its preview at start.
        const std::filesystem::path index = target.parent_path() / "blocksets.json";
        if (std::filesystem::exists(index)) {
            nlohmann::json list = engine::ParseJsonDocument(ReadAll(index.string()), index.string());
            // An index of another shape is left as it is, and a missing one is not created.
            if (list.is_object() && list.contains("blockSets") && list.at("blockSets").is_array()) {
                auto& sets = list.at("blockSets");
                const std::string entry = target.filename().string();
                // Importing the same file again replaces the set without listing it twice.
                if (std::find(sets.begin(), sets.end(), entry) == sets.end()) {
                    sets.push_back(entry);
                    WriteThroughTemporary(index, list.dump(2) + "\n");
                }
            }
        }
        return 0;
    } catch (const std::exception& e) {
        log << "import-vox: " << e.what() << '\n';
        return 1;
    }
}

} // namespace game
