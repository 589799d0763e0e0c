#pragma once
// A block set as designer data: the blocks of one level, each a voxel shape of cube pieces with its
// materials and mass thresholds. Read from and written to the JSON files of assets/blocksets/:
//
//   {"name": "Cube", "pieceSize": 0.5, "themeMaterials": ["#8a8f99", ...],
//    "blocks": [{"name": "Cube", "position": [0, 0, 0],
//                "materials": ["#rrggbb", ... one per material type],
//                "thresholds": [1, 2, 3, 4, 5], "breakRateMultiplier": [0, 1, 2, 3, 4, 5],
//                "grid": {"size": [x, y, z], "holes": [[x, y, z], ...]}
//                   or "layers": [["#..#", ...], ...]}]}
//
// "layers" lists the horizontal layers from the bottom up; each layer's strings are rows along z,
// each character a cell along x: '#' is a piece, anything else is empty.
//
// A block may shade its pieces, so that a pattern drawn in a voxel editor shows: "shades" lists up
// to 62 colours and "shadeLayers", laid out as "layers", names a piece's shade by a character of
// SHADE_CHARACTERS (its index in "shades"); any other character leaves the piece plain. A shaded
// piece takes its material's colour times ShadedColour's mix of white and the shade.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace game {

struct BlockData {
    std::string name;
    glm::vec3 position{0.0f};
    glm::ivec3 gridSize{0};        // cells along x, y (up) and z
    std::vector<glm::ivec3> cells; // the pieces, bottom layer first
    std::vector<glm::vec4> materials;
    std::vector<float> thresholds;
    std::vector<float> breakRateMultiplier;
    std::vector<glm::vec4> shades;        // the block's shade colours, empty when it has none
    std::vector<std::uint8_t> cellShades; // per cell: 0 plain, k shades[k - 1]; empty when plain
};

struct BlockSetData {
    // Every block carries one material per material type (Stone to Platinum).
    static constexpr std::size_t MATERIAL_TYPES = 6;
    // The most pieces a set may hold in play (all its blocks together): every piece is a scene
    // object with a body, and a set beyond this costs more memory and time than a level can spend.
    static constexpr std::size_t MAX_PIECES = 100000;
    // Cells along one side of a block's grid.
    static constexpr int MAX_SIDE = 256;
    // Ranges of the numbers: a piece's edge, a block's position and its thresholds and ball masses.
    static constexpr double MIN_PIECE_SIZE = 0.001;
    static constexpr double MAX_PIECE_SIZE = 100.0;
    static constexpr double MAX_POSITION = 10000.0;
    static constexpr double MAX_MASS = 1000000.0;
    static constexpr std::string_view SHADE_CHARACTERS =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // A shade darkens a material no further than this share of it, so that a black drawn in the
    // editor still reads as the level's stone or gold.
    static constexpr float SHADE_FLOOR = 0.35f;

    // The colour of a piece of `material` with `shade`.
    [[nodiscard]] static glm::vec4 ShadedColour(const glm::vec4& material, const glm::vec4& shade);

    std::string name;
    float pieceSize = 0.5f;
    std::vector<glm::vec4> themeMaterials;
    std::vector<BlockData> blocks;
    // How glossy and how metallic each material type looks, 0 to 1; shared by every set (read from
    // blocksets/blocksets.json, not from the set's own file). Matte stone when not given.
    std::array<float, MATERIAL_TYPES> gloss{};
    std::array<float, MATERIAL_TYPES> metallic{};
    // The surface pattern of each material type (engine::Material's "_Pattern": 0 none, 1 grain,
    // 2 veins), how strongly it marks the colour (0 to 1) and the size of its features in metres;
    // also from blocksets/blocksets.json. No pattern when not given.
    std::array<float, MATERIAL_TYPES> pattern{};
    std::array<float, MATERIAL_TYPES> patternStrength{};
    std::array<float, MATERIAL_TYPES> patternScale{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

    // Throws std::runtime_error naming `fileName` and the field for anything missing or wrong,
    // out of its range, or for more than `maxPieces` pieces (checked before they are built).
    [[nodiscard]] static BlockSetData FromJson(const nlohmann::json& json, const std::string& fileName,
                                               std::size_t maxPieces = MAX_PIECES);
    // The same data, with every block's shape written as layers of characters.
    [[nodiscard]] nlohmann::json ToJson() const;
};

} // namespace game
