#pragma once
// The models of a MagicaVoxel .vox file, placed as its scene places them. The file is a "VOX "
// header and version, then a MAIN chunk whose children are SIZE and XYZI chunks (one pair per
// model), an optional RGBA palette, and the scene graph: nTRN (a translation and rotation over one
// child), nGRP (a group of children) and nSHP (a model). A chunk is a four-character id, the byte
// counts of its content and of its children, then both. Chunks the game has no use for (materials,
// layers, cameras, notes, ...) are skipped whole.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace game {

struct VoxVoxel {
    glm::ivec3 position{0};  // in the file's own axes (z up), inside the model's size
    std::uint8_t colour = 1; // palette index, 1 to 255
};

struct VoxModel {
    glm::ivec3 size{0};
    std::vector<VoxVoxel> voxels;
};

// One model where the scene puts it: a voxel v of the model lands at
// translation + rotation * (v - size / 2), size / 2 rounded down, as the editor places it.
struct VoxInstance {
    std::size_t model = 0;
    std::string name; // the "_name" of its transform, or empty
    glm::ivec3 translation{0};
    glm::imat3x3 rotation{1};
};

struct VoxScene {
    std::vector<VoxModel> models;
    std::vector<VoxInstance> instances; // every model once at the origin when the file has no scene
    // palette[i] is colour index i + 1, as the RGBA chunk lists them; `colours` of them are given.
    std::array<glm::u8vec4, 256> palette{};
    std::size_t colours = 0;
    bool hasPalette = false;
};

// The largest side a model may have, as the editor draws them.
inline constexpr int VOX_MAX_SIDE = 256;

// Reads the bytes of a .vox file. Throws std::runtime_error "<fileName>: <what is wrong>" for a
// file that is not one, a truncated chunk, a model past VOX_MAX_SIDE a side or with a voxel
// outside it, more than `maxVoxels` voxels in all, a palette index past the palette, an unnamed
// (non-text) chunk id, or a scene that names a missing node or loops.
[[nodiscard]] VoxScene ReadVoxFile(std::string_view bytes, const std::string& fileName,
                                   std::size_t maxVoxels);

} // namespace game
