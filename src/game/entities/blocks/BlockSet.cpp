/*
 * Turns block set data into object templates, and the index file into registered ones. RegisterAll
 * reads the looks per material type once, copies them into each set's data and passes that to
 * MakeTemplate, which makes the mesh and materials up front and returns a build function that
 * holds them. When that function runs on a root object, it adds the controller, has BuildBlock
 * make a child per block and a grandchild per cell, and adds the support last. Instances of one
 * template therefore share mesh and materials, while their objects and components are their own.
 */
#include "game/entities/blocks/BlockSet.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/data/JsonReading.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/blocks/BreakableObjectPiece.h"
#include "game/entities/blocks/BreakableObjectSupport.h"
#include "utils/LayerNames.h"
#include "utils/TagNames.h"

namespace game {

namespace {

constexpr const char* INDEX_FILE = "blocksets/blocksets.json";

// What every instance of one template shares: meshes and materials.
struct Shared {
    // A copy, because the data RegisterAll passes in dies at the end of its loop pass, while the
    // build function can run later.
    BlockSetData data;
    const Setting* setting = nullptr;
    engine::MeshRef pieceMesh;
    engine::MaterialRef inner;
    std::vector<engine::MaterialRef> themes;
    // Indexed [block][type] in the order of data.blocks, so that one index reaches both a block's
    // data and its materials.
    std::vector<std::vector<engine::MaterialRef>> blockMaterials;
    std::vector<std::vector<std::vector<engine::MaterialRef>>> blockShadedMaterials; // [block][shade][type]
};

// The grid is centred on the block's origin in x and z but stands on it in y. With size 0.5 and
// gridSize.x 4, cell x 0 gives 0.25 - 1 = -0.75 and cell x 3 gives 1.75 - 1 = 0.75, while cell y 0
// gives 0.25, so the lowest layer's underside is at 0.
glm::vec3 CellCentre(const BlockData& block, const glm::ivec3& cell, float size) {
    return {(static_cast<float>(cell.x) + 0.5f) * size - static_cast<float>(block.gridSize.x) * size * 0.5f,
            (static_cast<float>(cell.y) + 0.5f) * size,
            (static_cast<float>(cell.z) + 0.5f) * size - static_cast<float>(block.gridSize.z) * size * 0.5f};
}

// Which cells of a block are filled, as a dense grid over the cells' bounds: a block has
// thousands of pieces and each asks after its six neighbours.
class CellGrid {
public:
    explicit CellGrid(const std::vector<glm::ivec3>& cells) {
        // With no cells _size stays zero, so that Has answers false for every cell and _filled is
        // not read.
        if (cells.empty()) {
            return;
        }
        _low = cells.front();
        glm::ivec3 high = cells.front();
        for (const glm::ivec3& c : cells) {
            _low = glm::min(_low, c);
            high = glm::max(high, c);
        }
        // Both bounds are inclusive, hence the 1: cells from x 2 to x 4 need a width of 3.
        _size = high - _low + 1;
        _filled.assign(static_cast<std::size_t>(_size.x) * _size.y * _size.z, false);
        for (const glm::ivec3& c : cells) {
            _filled[Index(c)] = true;
        }
    }
    [[nodiscard]] bool Has(const glm::ivec3& cell) const {
        const glm::ivec3 local = cell - _low;
        // Neighbours of border cells lie outside the grid and count as empty. The test must come
        // before Index, which would fold such a cell onto another row: in a grid 3 wide, local (3,
        // 0, 0) would read the flag of (0, 1, 0).
        if (glm::any(glm::lessThan(local, glm::ivec3(0))) || glm::any(glm::greaterThanEqual(local, _size))) {
            return false;
        }
        return _filled[Index(cell)];
    }

private:
    [[nodiscard]] std::size_t Index(const glm::ivec3& cell) const {
        const glm::ivec3 local = cell - _low;
        // x runs fastest, then y, then z: in a 3 x 2 x 4 grid local (1, 1, 2) is (2 x 2 + 1) x 3 +
        // 1 = 16. The cast comes first so that the products are computed as std::size_t and not as
        // int.
        return (static_cast<std::size_t>(local.z) * _size.y + local.y) * _size.x + local.x;
    }

    glm::ivec3 _low{0};
    glm::ivec3 _size{0};
    std::vector<bool> _filled;
};

// Which of a block's pieces are filled, seen from one piece's grid cell.
engine::PieceOcclusion::Packed OcclusionOf(const CellGrid& filled, const glm::ivec3& cell) {
    // Only the block's own cells are asked, so a neighbouring block casts no occlusion here. The
    // lambda's reference to the grid is used while the piece is being built.
    return engine::PieceOcclusion::FromGrid([&filled](const glm::ivec3& c) { return filled.Has(c); }, cell);
}

// Builds block `index` under `root` in one pass over its cells, which also gathers the bounds for
// the trigger volume, and then enters the block in the controller's list. The controller must
// therefore exist already. The first material is read without a check, so a block needs at least
// one.
void BuildBlock(engine::SceneObject& root, const Shared& shared, std::size_t index,
                BreakableObjectController& controller) {
    const BlockData& data = shared.data.blocks[index];
    const float size = shared.data.pieceSize;
    const auto& materials = shared.blockMaterials[index];
    engine::SceneObject& blockObject = root.GetScene().CreateObject(data.name, &root.GetTransform());
    blockObject.SetLayer(utils::LayerNames::BREAKABLE_OBJECT_INT);
    blockObject.GetTransform().SetLocalPosition(data.position);

    auto& block = blockObject.AddComponent<BreakableObject>();
    block.breakableObjectMaterials = materials;
    block.shadedMaterials = shared.blockShadedMaterials[index];
    // Shades apply only when there is exactly one per cell and at least one shade has materials;
    // otherwise the whole block is built plain.
    const bool shaded = data.cellShades.size() == data.cells.size() && !block.shadedMaterials.empty();
    block.fakeMassListForTakeDamage = data.thresholds;
    block.breakRateMultiplier = data.breakRateMultiplier;
    block.totalPiece = static_cast<float>(data.cells.size());
    block.setting = shared.setting;

    // Starts inside out, so that the first piece sets both corners whatever its position.
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    const CellGrid filled(data.cells);
    block.pieceMeshRenderers.reserve(block.pieceMeshRenderers.size() + data.cells.size());
    for (std::size_t i = 0; i < data.cells.size(); ++i) {
        const glm::ivec3& c = data.cells[i];
        const glm::vec3 centre = CellCentre(data, c, size);
        low = glm::min(low, centre - size * 0.5f);
        high = glm::max(high, centre + size * 0.5f);
        // A piece is outer when at least one of its six neighbours is empty. In a full 3 x 3 x 3
        // block only the middle piece is hidden and 26 are outer. Cells of other blocks are not
        // looked at, so a face pressed against another block still counts as exposed.
        bool outer = false;
        for (const glm::ivec3& step : {glm::ivec3(1, 0, 0), glm::ivec3(-1, 0, 0), glm::ivec3(0, 1, 0),
                                       glm::ivec3(0, -1, 0), glm::ivec3(0, 0, 1), glm::ivec3(0, 0, -1)}) {
            outer = outer || !filled.Has(c + step);
        }
        engine::SceneObject& piece = root.GetScene().CreateObject("Piece", &blockObject.GetTransform());
        piece.SetLayer(utils::LayerNames::PASSİVE_PİECES_INT);
        piece.SetTag(utils::TagNames::PİECE);
        piece.GetTransform().SetLocalPosition(centre);
        piece.AddComponent<engine::MeshFilter>(shared.pieceMesh);
        // Shade 0 means the plain material and shade n means entry n - 1 of the shade list, so a
        // cell's shade must not exceed the number of shades. Shade 2 takes shadedMaterials[1][0],
        // the second shade of the first material type.
        const std::uint8_t shade = shaded ? data.cellShades[i] : 0;
        const engine::MaterialRef& face = shade > 0 ? block.shadedMaterials[shade - 1u][0] : materials[0];
        auto& renderer = piece.AddComponent<engine::MeshRenderer>(outer ? face : shared.inner);
        renderer.SetOcclusion(OcclusionOf(filled, c));
        piece.AddComponent<engine::Rigidbody>().SetConstraints(engine::RigidbodyConstraints::FreezeAll);
        piece.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(size));
        piece.AddComponent<BreakableObjectPiece>();
        // Grows in cell order together with pieceShades, so that in a shaded block the same index
        // gives a piece's renderer and its shade. In a plain block pieceShades stays empty.
        block.pieceMeshRenderers.push_back(&renderer);
        if (shaded) {
            block.pieceShades.push_back(shade);
        }
    }
    // The volume is the box around the pieces in the block's own space, the space their local
    // positions use too. Low and high already include half a piece on each side, so it ends flush
    // with the outermost faces.
    auto& volume = blockObject.AddComponent<engine::BoxCollider>();
    volume.SetTrigger(true);
    volume.SetSize(high - low);
    volume.SetCenter((high + low) * 0.5f);
    blockObject.AddComponent<engine::MeshRenderer>(materials[0]);
    controller.currentBreakableObjects.push_back(&block);
}

engine::MaterialRef MakeMaterial(const std::string& name, const glm::vec4& colour) {
    return std::make_shared<engine::Material>(name, engine::MaterialShader::Lit, colour);
}

using PerType = std::array<float, BlockSetData::MATERIAL_TYPES>;

// A list of one value per material type: optional; `read` turns entry i into its value.
template <class Read>
void ReadPerType(const nlohmann::json& index, const char* field, const std::string& indexName,
                 const char* what, PerType& out, Read read) {
    // A missing field leaves `out` as the caller had it, which is how the looks keep their
    // defaults.
    if (!index.contains(field)) {
        return;
    }
    const nlohmann::json& list = index.at(field);
    // The length must match exactly, so that a short list cannot leave some material types at
    // their defaults unnoticed.
    if (!list.is_array() || list.size() != out.size()) {
        throw std::runtime_error(indexName + ": field \"" + field + "\" must be an array of " +
                                 std::to_string(out.size()) + " " + what + ", one per material type");
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The label passed to `read` names the entry in its error, for example "materialGloss"[2].
        out[i] = read(list[i], std::string("\"") + field + "\"[" + std::to_string(i) + "]");
    }
}

// Numbers from `low` to `high` per material type.
void ReadShine(const nlohmann::json& index, const char* field, const std::string& indexName, PerType& out,
               double low = 0.0, double high = 1.0) {
    ReadPerType(index, field, indexName, "numbers", out,
                [&](const nlohmann::json& value, const std::string& at) {
                    return engine::ReadRangedFloat(value, indexName, at, low, high);
                });
}

void ReadPatterns(const nlohmann::json& index, const std::string& indexName, PerType& out) {
    ReadPerType(index, "materialPattern", indexName, "pattern names", out,
                [&](const nlohmann::json& value, const std::string& at) {
                    // A value that is not a string equals none of the three names, so a number or
                    // null also ends in the error below, which quotes it as JSON.
                    if (value == "none") {
                        return engine::Material::PATTERN_NONE;
                    }
                    if (value == "grain") {
                        return engine::Material::PATTERN_GRAIN;
                    }
                    if (value == "veins") {
                        return engine::Material::PATTERN_VEINS;
                    }
                    throw std::runtime_error(indexName + ": field " + at +
                                             " must be \"none\", \"grain\" or \"veins\", not " +
                                             value.dump());
                });
}

} // namespace

std::string BlockSet::TemplatePath(const std::string& name) {
    return "BlockSets/" + name;
}

glm::vec4 BlockSet::InnerColour() {
    return {0.18f, 0.18f, 0.2f, 1.0f};
}

void BlockSet::ApplyShine(engine::Material& material, const BlockSetData& data, std::size_t type) {
    // A type past the tables leaves the material's values as they are. The five tables have the
    // same length, one entry per material type, so testing gloss covers them all.
    if (type < data.gloss.size()) {
        material.SetFloat(engine::Material::GLOSSINESS, data.gloss[type]);
        material.SetFloat(engine::Material::METALLIC, data.metallic[type]);
        material.SetFloat(engine::Material::PATTERN, data.pattern[type]);
        material.SetFloat(engine::Material::PATTERN_STRENGTH, data.patternStrength[type]);
        material.SetFloat(engine::Material::PATTERN_SCALE, data.patternScale[type]);
    }
}

// Everything that can be shared is made here, once per set, not once per instance. The shared
// pointer captured by the returned function keeps it alive for as long as a copy of that function
// exists.
engine::ObjectTemplate BlockSet::MakeTemplate(const BlockSetData& data, const Setting& setting) {
    auto shared = std::make_shared<Shared>();
    shared->data = data;
    shared->setting = &setting;
    shared->pieceMesh = engine::meshes::MakeBox(glm::vec3(data.pieceSize));
    shared->inner = MakeMaterial(data.name + " inner", InnerColour());
    for (std::size_t i = 0; i < data.themeMaterials.size(); ++i) {
        shared->themes.push_back(
            MakeMaterial(data.name + " theme " + std::to_string(i), data.themeMaterials[i]));
    }
    for (const BlockData& block : data.blocks) {
        std::vector<engine::MaterialRef> materials;
        for (std::size_t i = 0; i < block.materials.size(); ++i) {
            glm::vec4 colour = block.materials[i];
            // Only an exact match is moved, by one step of an 8-bit channel: blue goes from 0.2 to
            // about 0.204, which is hardly visible but no longer equal.
            if (colour == InnerColour()) {
                colour.b += 1.0f / 255.0f; // the inner colour marks hidden pieces only
            }
            materials.push_back(MakeMaterial(block.name + " " + std::to_string(i), colour));
            BlockSet::ApplyShine(*materials.back(), data, i);
        }
        // A shaded piece changes material with the level as a plain one does: one per shade and type.
        std::vector<std::vector<engine::MaterialRef>> shaded;
        // The outer index is the shade and the inner one the material type, as BuildBlock reads
        // them. A block with 6 materials and 3 shades gets 18 shaded materials besides its 6 plain
        // ones, and each has the gloss and pattern of its type.
        for (std::size_t s = 0; s < block.shades.size(); ++s) {
            std::vector<engine::MaterialRef> types;
            for (std::size_t i = 0; i < block.materials.size(); ++i) {
                types.push_back(
                    MakeMaterial(block.name + " " + std::to_string(i) + " shade " + std::to_string(s),
                                 BlockSetData::ShadedColour(block.materials[i], block.shades[s])));
                BlockSet::ApplyShine(*types.back(), data, i);
            }
            shaded.push_back(std::move(types));
        }
        shared->blockMaterials.push_back(std::move(materials));
        shared->blockShadedMaterials.push_back(std::move(shaded));
    }
    return {data.name, [shared](engine::SceneObject& root) {
                // The controller comes first because BuildBlock appends to its list; the support
                // is added once all blocks and pieces are in place.
                auto& controller = root.AddComponent<BreakableObjectController>();
                controller.breakableObjectMaterials = shared->themes;
                controller.setting = shared->setting;
                for (std::size_t i = 0; i < shared->data.blocks.size(); ++i) {
                    BuildBlock(root, *shared, i, controller);
                }
                root.AddComponent<BreakableObjectSupport>().pieceSize = shared->data.pieceSize;
            }};
}

void BlockSet::RegisterAll(engine::Resources& resources, const Setting& setting) {
    const std::string indexName = resources.AssetPath(INDEX_FILE).string();
    const nlohmann::json& index = resources.LoadJson(INDEX_FILE);
    if (!index.is_object() || !index.contains("blockSets") || !index.at("blockSets").is_array()) {
        throw std::runtime_error(indexName + ": field \"blockSets\" must be an array of file names");
    }
    // Used only to carry the looks that all the sets share. They are read before the loop, so a
    // mistake in them throws before any set is registered.
    BlockSetData looks;
    ReadShine(index, "materialGloss", indexName, looks.gloss);
    ReadShine(index, "materialMetallic", indexName, looks.metallic);
    ReadPatterns(index, indexName, looks.pattern);
    ReadShine(index, "materialPatternStrength", indexName, looks.patternStrength);
    // The scale has its own range, which keeps it above zero; the other numeric lists use 0 to 1.
    ReadShine(index, "materialPatternScale", indexName, looks.patternScale, 0.01, 100.0);
    for (std::size_t i = 0; i < index.at("blockSets").size(); ++i) {
        const nlohmann::json& entry = index.at("blockSets")[i];
        if (!entry.is_string()) {
            throw std::runtime_error(indexName + ": field \"blockSets\"[" + std::to_string(i) +
                                     "] must be a file name");
        }
        const std::string file = "blocksets/" + entry.get<std::string>();
        BlockSetData data =
            BlockSetData::FromJson(resources.LoadJson(file), resources.AssetPath(file).string());
        // The looks must be in the data before the templates are made, since MakeTemplate writes
        // them into the materials. They replace whatever the set's own data held.
        data.gloss = looks.gloss;
        data.metallic = looks.metallic;
        data.pattern = looks.pattern;
        data.patternStrength = looks.patternStrength;
        data.patternScale = looks.patternScale;
        // The key comes from the name inside the set's file and not from the file name. If a later
        // file is broken, the sets listed before it have already been registered when the error is
        // thrown.
        resources.RegisterTemplate(TemplatePath(data.name), MakeTemplate(data, setting));
        resources.RegisterTemplate(DecoyTemplatePath(data.name), MakeDecoyTemplate(data));
    }
}

} // namespace game
