/*
 * Turns the JSON of a block set into a BlockSetData and back. FromJson makes one Reader whose
 * piece budget runs on through the blocks, so the limit holds for the whole set and not per block.
 * For each block Shape fills cells and gridSize first, and Shades then walks those cells to give
 * them their shades, so the two cannot change places. A field that is wrong ends in Fail, and the
 * code after such a check relies on Fail not returning. ToJson goes the other way and writes each
 * shape as layers, also one that was read as a grid.
 */
#include "game/entities/blocks/BlockSetData.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <tuple>

#include <nlohmann/json.hpp>

#include "game/data/FieldReader.h"

namespace game {

namespace {

using nlohmann::json;

// The budget is mutable because the reading methods are const and still have to take pieces from
// it.
struct Reader : FieldReader {
    // Pieces the set may still take.
    mutable std::size_t budget = 0;

    // The test comes before the subtraction because the budget is unsigned and would wrap round to
    // a huge number. With 10 pieces left, 10 are accepted and leave 0, while 11 fail. The limit
    // serves the message alone; the budget decides.
    void Spend(std::size_t pieces, const std::string& field, std::size_t limit) const {
        if (pieces > budget) {
            Fail(field,
                 "takes the set beyond " + std::to_string(limit) + " pieces, the most a block set may hold");
        }
        budget -= pieces;
    }

    // The minimum is a lower bound only: a longer array is kept whole. Each colour is read under
    // its own indexed name, such as "materials"[2], so that an error points at the element.
    std::vector<glm::vec4> Colours(const json& value, const std::string& field, std::size_t minimum) const {
        if (!value.is_array() || value.size() < minimum) {
            Fail(field, "must be an array of at least " + std::to_string(minimum) + " colours");
        }
        std::vector<glm::vec4> colours;
        for (std::size_t i = 0; i < value.size(); ++i) {
            colours.push_back(Colour(value[i], field + "[" + std::to_string(i) + "]"));
        }
        return colours;
    }

    // The range applies to each element. A minimum of 0 accepts an empty array, which leaves the
    // check of the length to the caller.
    std::vector<float> Numbers(const json& value, const std::string& field, std::size_t minimum, double low,
                               double high) const {
        if (!value.is_array() || value.size() < minimum) {
            Fail(field, "must be an array of at least " + std::to_string(minimum) + " numbers");
        }
        std::vector<float> numbers;
        for (std::size_t i = 0; i < value.size(); ++i) {
            numbers.push_back(Number(value[i], field + "[" + std::to_string(i) + "]", low, high));
        }
        return numbers;
    }

    // The same low and high hold for all three axes, so a cell that must fit a particular grid
    // needs a further check by the caller.
    glm::ivec3 Cell(const json& value, const std::string& field, int low, int high) const {
        if (!value.is_array() || value.size() != 3) {
            Fail(field, "must be three whole numbers");
        }
        return {Whole(value[0], field + "[0]", low, high), Whole(value[1], field + "[1]", low, high),
                Whole(value[2], field + "[2]", low, high)};
    }

    // Expects a freshly made block: cells are appended, and the layers branch takes the larger of
    // the old and new gridSize. When a block has both "grid" and "layers", the grid is used and
    // the layers are not read.
    void Shape(const json& block, const std::string& where, BlockData& out, std::size_t limit) const {
        constexpr int MAX_SIDE = BlockSetData::MAX_SIDE;
        if (block.contains("grid")) {
            const json& grid = block.at("grid");
            const std::string field = where + "\"grid\"";
            const glm::ivec3 size = Cell(Need(grid, "size", field + "."), field + ".\"size\"", 1, MAX_SIDE);
            // A set, because the number of holes is subtracted from the volume below and a hole
            // listed twice must count once. A 3 x 3 x 3 grid with its centre listed twice has 27 -
            // 1 = 26 pieces.
            std::set<std::tuple<int, int, int>> holes;
            if (grid.contains("holes")) {
                const json& list = grid.at("holes");
                if (!list.is_array()) {
                    Fail(field + ".\"holes\"", "must be an array of cells");
                }
                for (std::size_t i = 0; i < list.size(); ++i) {
                    const glm::ivec3 c =
                        Cell(list[i], field + ".\"holes\"[" + std::to_string(i) + "]", 0, MAX_SIDE - 1);
                    // A hole beyond this grid but within MAX_SIDE is accepted and dropped. If it
                    // were kept, the subtraction below would count a piece too few.
                    if (glm::all(glm::lessThan(c, size))) {
                        holes.insert({c.x, c.y, c.z});
                    }
                }
            }
            out.gridSize = size;
            // Spent before the cells are built, so a grid over the limit fails before it takes
            // memory for them. The holes all lie inside the grid, so the difference cannot go
            // below zero.
            Spend(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) *
                          static_cast<std::size_t>(size.z) -
                      holes.size(),
                  field, limit);
            // y is the outermost loop, which gives the bottom layer first, as BlockData::cells
            // promises.
            for (int y = 0; y < size.y; ++y) {
                for (int z = 0; z < size.z; ++z) {
                    for (int x = 0; x < size.x; ++x) {
                        if (holes.count({x, y, z}) == 0) {
                            out.cells.emplace_back(x, y, z);
                        }
                    }
                }
            }
        } else if (block.contains("layers")) {
            const json& layers = block.at("layers");
            const std::string field = where + "\"layers\"";
            if (!layers.is_array() || layers.empty() || layers.size() > MAX_SIDE) {
                Fail(field, "must be an array of layers, bottom first");
            }
            // Layers and rows may differ in length; what a short one lacks is empty. gridSize
            // grows to the longest: the rows "##" and "#.#" give a width of 3.
            for (std::size_t y = 0; y < layers.size(); ++y) {
                const std::string layerField = field + "[" + std::to_string(y) + "]";
                if (!layers[y].is_array() || layers[y].size() > MAX_SIDE) {
                    Fail(layerField, "must be an array of rows");
                }
                for (std::size_t z = 0; z < layers[y].size(); ++z) {
                    const json& row = layers[y][z];
                    if (!row.is_string() || row.get<std::string>().size() > MAX_SIDE) {
                        Fail(layerField + "[" + std::to_string(z) + "]", "must be a string of cells");
                    }
                    const std::string text = row.get<std::string>();
                    // Counted and spent row by row, before the row's cells are added, so the error
                    // names the row that went over the limit.
                    Spend(static_cast<std::size_t>(std::count(text.begin(), text.end(), '#')),
                          layerField + "[" + std::to_string(z) + "]", limit);
                    for (std::size_t x = 0; x < text.size(); ++x) {
                        if (text[x] == '#') {
                            out.cells.emplace_back(static_cast<int>(x), static_cast<int>(y),
                                                   static_cast<int>(z));
                        }
                    }
                    // The whole string counts, empty cells too: "#.." makes the grid 3 wide,
                    // though it holds one piece. This shifts whatever is centred on gridSize.
                    out.gridSize.x = std::max(out.gridSize.x, static_cast<int>(text.size()));
                }
                out.gridSize.z = std::max(out.gridSize.z, static_cast<int>(layers[y].size()));
            }
            // Empty layers count towards the height as well, so the grid can be taller than its
            // topmost piece.
            out.gridSize.y = static_cast<int>(layers.size());
        } else {
            Fail(where + "\"grid\"", "or \"layers\" is missing");
        }
        // Reached by a grid whose cells are all holes and by layers without a single '#'.
        if (out.cells.empty()) {
            Fail(where + (block.contains("grid") ? "\"grid\"" : "\"layers\""), "holds no piece");
        }
    }

    // Needs the cells that Shape has filled in, since cellShades runs parallel to them. A block
    // with neither key keeps both shade lists empty; either key alone makes the other one
    // required.
    void Shades(const json& block, const std::string& where, BlockData& out) const {
        if (!block.contains("shades") && !block.contains("shadeLayers")) {
            return;
        }
        constexpr std::string_view CHARACTERS = BlockSetData::SHADE_CHARACTERS;
        out.shades = Colours(Need(block, "shades", where), where + "\"shades\"", 1);
        if (out.shades.size() > CHARACTERS.size()) {
            Fail(where + "\"shades\"", "must hold at most " + std::to_string(CHARACTERS.size()) + " colours");
        }
        const json& layers = Need(block, "shadeLayers", where);
        const std::string field = where + "\"shadeLayers\"";
        if (!layers.is_array()) {
            Fail(field, "must be an array of layers, bottom first");
        }
        // Starts with every piece plain, so the loop can skip a piece without writing. The length
        // now equals that of cells, which is what ToJson and the thinning test to see whether a
        // block is shaded.
        out.cellShades.assign(out.cells.size(), 0);
        for (std::size_t i = 0; i < out.cells.size(); ++i) {
            const glm::ivec3& c = out.cells[i];
            const auto y = static_cast<std::size_t>(c.y);
            const auto z = static_cast<std::size_t>(c.z);
            const auto x = static_cast<std::size_t>(c.x);
            // The shade layers may be smaller than the shape: pieces beyond them stay plain. A
            // layer that is not an array is passed over in the same way, while a row that is not a
            // string is an error.
            if (y >= layers.size() || !layers[y].is_array() || z >= layers[y].size()) {
                continue;
            }
            const json& row = layers[y][z];
            if (!row.is_string()) {
                Fail(field + "[" + std::to_string(y) + "][" + std::to_string(z) + "]",
                     "must be a string of shades");
            }
            const std::string& text = row.get_ref<const std::string&>();
            // A row that is too short and a character outside SHADE_CHARACTERS both end as npos,
            // and so as a plain piece. That includes '#', which ToJson writes for plain pieces.
            const std::size_t shade = x < text.size() ? CHARACTERS.find(text[x]) : std::string_view::npos;
            if (shade == std::string_view::npos) {
                continue;
            }
            // The loop goes over pieces, not characters, so a shade that is out of range fails
            // under a piece and goes unnoticed over an empty cell.
            if (shade >= out.shades.size()) {
                Fail(field + "[" + std::to_string(y) + "][" + std::to_string(z) + "]",
                     "names shade " + std::string(1, text[x]) + ", past the block's " +
                         std::to_string(out.shades.size()) + " shades");
            }
            // Shifted by one because 0 means plain: '0' is stored as 1 and 'a', at index 10, as
            // 11. The highest value is 62, which fits the byte.
            out.cellShades[i] = static_cast<std::uint8_t>(shade + 1);
        }
    }
};

// Alpha is left out, so it does not survive writing. The buffer holds exactly '#', six digits and
// the closing null.
std::string Hex(const glm::vec4& colour) {
    char text[8];
    const auto channel = [](float v) {
        // Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128, written as 80. The
        // clamp keeps the value at 255 or below, so a channel never needs a third digit.
        return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(colour.r), channel(colour.g),
                  channel(colour.b));
    return text;
}

} // namespace

BlockSetData BlockSetData::FromJson(const json& data, const std::string& fileName, std::size_t maxPieces) {
    Reader read;
    read.fileName = fileName;
    read.budget = maxPieces;
    // Thrown directly, as there is no field to name yet; the look-ups below need an object.
    if (!data.is_object()) {
        throw std::runtime_error(fileName + ": must hold a JSON object");
    }
    BlockSetData set;
    const json& name = read.Need(data, "name", "");
    if (!name.is_string() || name.get<std::string>().empty()) {
        read.Fail("\"name\"", "must be a non-empty string");
    }
    set.name = name.get<std::string>();
    if (data.contains("pieceSize")) {
        set.pieceSize = read.Number(data.at("pieceSize"), "\"pieceSize\"", MIN_PIECE_SIZE, MAX_PIECE_SIZE);
    }
    set.themeMaterials = read.Colours(read.Need(data, "themeMaterials", ""), "\"themeMaterials\"", 2);
    const json& blocks = read.Need(data, "blocks", "");
    if (!blocks.is_array() || blocks.empty()) {
        read.Fail("\"blocks\"", "must be a non-empty array");
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::string where = "\"blocks\"[" + std::to_string(i) + "].";
        const json& b = blocks[i];
        if (!b.is_object()) {
            read.Fail("\"blocks\"[" + std::to_string(i) + "]", "must be an object");
        }
        BlockData block;
        // A name that is missing or not a string is no error: the block takes the set's name. An
        // empty string is kept as it is.
        block.name =
            b.contains("name") && b.at("name").is_string() ? b.at("name").get<std::string>() : set.name;
        if (b.contains("position")) {
            // Three is the minimum here: further numbers are range-checked like the others and
            // then ignored.
            const std::vector<float> p =
                read.Numbers(b.at("position"), where + "\"position\"", 3, -MAX_POSITION, MAX_POSITION);
            block.position = {p[0], p[1], p[2]};
        }
        block.materials =
            read.Colours(read.Need(b, "materials", where), where + "\"materials\"", MATERIAL_TYPES);
        block.thresholds =
            read.Numbers(read.Need(b, "thresholds", where), where + "\"thresholds\"", 1, 0.0, MAX_MASS);
        // These six defaults serve up to five thresholds. A block with six thresholds needs seven
        // multipliers and fails the check below unless it brings its own.
        block.breakRateMultiplier = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
        if (b.contains("breakRateMultiplier")) {
            block.breakRateMultiplier = read.Numbers(b.at("breakRateMultiplier"),
                                                     where + "\"breakRateMultiplier\"", 0, 0.0, MAX_MASS);
        }
        // The level set-up indexes the multipliers up to the number of thresholds.
        if (block.breakRateMultiplier.size() < block.thresholds.size() + 1) {
            read.Fail(where + "\"breakRateMultiplier\"",
                      "must hold at least " + std::to_string(block.thresholds.size() + 1) + " numbers");
        }
        read.Shape(b, where, block, maxPieces);
        read.Shades(b, where, block);
        set.blocks.push_back(std::move(block));
    }
    return set;
}

glm::vec4 BlockSetData::ShadedColour(const glm::vec4& material, const glm::vec4& shade) {
    const glm::vec3 mix = glm::vec3(SHADE_FLOOR) + (1.0f - SHADE_FLOOR) * glm::vec3(shade);
    return {glm::vec3(material) * mix, material.a};
}

// Leaves out gloss, metallic and the pattern values, which do not belong to the set's own file.
// Colours are rounded to 8 bits a channel.
json BlockSetData::ToJson() const {
    json out;
    out["name"] = name;
    out["pieceSize"] = pieceSize;
    out["themeMaterials"] = json::array();
    for (const glm::vec4& c : themeMaterials) {
        out["themeMaterials"].push_back(Hex(c));
    }
    out["blocks"] = json::array();
    for (const BlockData& block : blocks) {
        json b;
        b["name"] = block.name;
        b["position"] = {block.position.x, block.position.y, block.position.z};
        b["materials"] = json::array();
        for (const glm::vec4& c : block.materials) {
            b["materials"].push_back(Hex(c));
        }
        b["thresholds"] = block.thresholds;
        b["breakRateMultiplier"] = block.breakRateMultiplier;
        // Indexed as y, z, x and filled with empty cells. Every cell must lie inside gridSize,
        // since the writes below are not bounds-checked.
        std::vector<std::vector<std::string>> layers(
            static_cast<std::size_t>(block.gridSize.y),
            std::vector<std::string>(static_cast<std::size_t>(block.gridSize.z),
                                     std::string(static_cast<std::size_t>(block.gridSize.x), '.')));
        for (const glm::ivec3& c : block.cells) {
            layers[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.z)]
                  [static_cast<std::size_t>(c.x)] = '#';
        }
        // The JSON value takes its own copy here, so the same array can be written over with shade
        // characters below without changing "layers".
        b["layers"] = layers;
        if (!block.shades.empty() && block.cellShades.size() == block.cells.size()) {
            b["shades"] = json::array();
            for (const glm::vec4& c : block.shades) {
                b["shades"].push_back(Hex(c));
            }
            // Only the pieces are overwritten; empty cells keep their '.'. A stored shade of 11
            // becomes the character at index 10, 'a', and a plain piece stays '#', which Shades
            // reads back as plain.
            for (std::size_t i = 0; i < block.cells.size(); ++i) {
                const glm::ivec3& c = block.cells[i];
                const std::uint8_t shade = block.cellShades[i];
                layers[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.z)]
                      [static_cast<std::size_t>(c.x)] = shade == 0 ? '#' : SHADE_CHARACTERS[shade - 1u];
            }
            b["shadeLayers"] = layers;
        }
        out["blocks"].push_back(std::move(b));
    }
    return out;
}

} // namespace game
