/*
 * Builds the preview of a block set: one object per block with a single mesh of its outer surface,
 * in place of an object per piece. MakeDecoyTemplate computes the meshes and materials once and
 * puts them in a shared store. The function inside the returned template reads that store each
 * time it fills a root, so the previews it builds share meshes and materials. Shades go into the
 * vertex colours, which lets a preview change its material without a new mesh.
 */
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/entities/blocks/BlockSet.h"
#include "game/entities/blocks/DecoyMaterialChanger.h"

namespace game {

namespace {

// One face direction of a cell: its outward normal and two edges whose cross product is it, so
// that the quad winds counter-clockwise seen from outside.
struct Face {
    glm::ivec3 normal;
    glm::vec3 u;
    glm::vec3 v;
};

// For the first entry, y cross z gives +x. Swapping the two edges of an entry would turn its quad
// to face inwards.
constexpr std::array<Face, 6> FACES{{
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
}};

// A faint shade per piece, the same for every face of it, so the preview shows its pieces.
glm::vec4 PieceShade(const glm::ivec3& cell) {
    // The hash depends on the cell alone, so a piece has the same shade in every build. It is
    // computed unsigned, where overflow wraps round in a defined way.
    const std::uint32_t h = static_cast<std::uint32_t>(cell.x) * 73856093u ^
                            static_cast<std::uint32_t>(cell.y) * 19349663u ^
                            static_cast<std::uint32_t>(cell.z) * 83492791u;
    // The remainder runs from 0 to 999, so the shade lies between 0.9 and 1. Cell (0, 0, 0) gets
    // 0.9, and cell (1, 0, 0), with remainder 93, about 0.909.
    const float shade = 0.9f + 0.1f * static_cast<float>(h % 1000u) / 999.0f;
    return {shade, shade, shade, 1.0f};
}

// The outer surface of a block as one mesh: only the faces between a piece and an empty cell, so a
// preview costs one draw per block and no hidden face.
engine::MeshRef SurfaceMesh(const BlockData& block, float size) {
    std::vector<bool> filled(static_cast<std::size_t>(block.gridSize.x) * block.gridSize.y * block.gridSize.z,
                             false);
    const auto index = [&](const glm::ivec3& c) {
        // z is the slowest axis, then y, then x. In a grid of 4 x 3 x 2, cell (1, 2, 1) has index
        // (1 * 3 + 2) * 4 + 1 = 21.
        return (static_cast<std::size_t>(c.z) * block.gridSize.y + c.y) * block.gridSize.x + c.x;
    };
    // The bounds are tested before the flag is read, because neighbours of border cells lie
    // outside the grid. They count as empty, which gives the border its faces.
    const auto has = [&](const glm::ivec3& c) {
        return glm::all(glm::greaterThanEqual(c, glm::ivec3(0))) &&
               glm::all(glm::lessThan(c, block.gridSize)) && filled[index(c)];
    };
    // All flags are set before any face is made, as a piece may border on one that comes later in
    // the list.
    for (const glm::ivec3& c : block.cells) {
        filled[index(c)] = true;
    }
    // Centres the block on x and z and puts its bottom at y = 0. A grid 4 cells wide with pieces
    // of 0.5 runs from -1 to 1.
    const glm::vec3 origin(-static_cast<float>(block.gridSize.x) * size * 0.5f, 0.0f,
                           -static_cast<float>(block.gridSize.z) * size * 0.5f);
    std::vector<engine::MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    const bool shaded = block.cellShades.size() == block.cells.size();
    for (std::size_t i = 0; i < block.cells.size(); ++i) {
        const glm::ivec3& c = block.cells[i];
        const glm::vec3 centre = origin + (glm::vec3(c) + 0.5f) * size;
        glm::vec4 shade = PieceShade(c);
        // The vertex colour multiplies the block's material, as a shaded piece's colour does.
        if (shaded && block.cellShades[i] > 0) {
            // The faint piece shade takes the place of the material here, so neighbouring pieces
            // of one shade still differ a little.
            shade = BlockSetData::ShadedColour(shade, block.shades[block.cellShades[i] - 1u]);
        }
        for (const Face& face : FACES) {
            if (has(c + face.normal)) {
                continue;
            }
            const glm::vec3 n(face.normal);
            // The corner from which both edges start: half a piece out along the normal and half a
            // piece back along u and v.
            const glm::vec3 a = centre + (n - face.u - face.v) * (size * 0.5f);
            const auto first = static_cast<std::uint32_t>(vertices.size());
            for (const glm::vec3& corner :
                 {a, a + face.u * size, a + (face.u + face.v) * size, a + face.v * size}) {
                // Each face has four vertices of its own, since faces that meet at a corner need
                // different normals.
                vertices.push_back({corner, n, shade});
            }
            // Two triangles that share the diagonal from the first corner to the third, both in
            // the winding of the quad.
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    auto mesh =
        std::make_shared<engine::Mesh>(block.name + " Decoy", std::move(vertices), std::move(indices));
    mesh->MarkClosed();
    return mesh;
}

} // namespace

std::string BlockSet::DecoyTemplatePath(const std::string& name) {
    return TemplatePath(name) + "Decoy";
}

engine::ObjectTemplate BlockSet::MakeDecoyTemplate(const BlockSetData& data) {
    // The lists run parallel: one index stands for the same block in each of them.
    struct Shared {
        std::vector<glm::vec3> positions;
        std::vector<std::string> names;
        std::vector<engine::MeshRef> meshes;
        std::vector<std::vector<engine::MaterialRef>> materials;
    };
    auto shared = std::make_shared<Shared>();
    for (const BlockData& block : data.blocks) {
        shared->positions.push_back(block.position);
        shared->names.push_back(block.name);
        shared->meshes.push_back(SurfaceMesh(block, data.pieceSize));
        std::vector<engine::MaterialRef> materials;
        for (std::size_t i = 0; i < block.materials.size(); ++i) {
            materials.push_back(std::make_shared<engine::Material>(
                block.name + " decoy " + std::to_string(i), engine::MaterialShader::Lit, block.materials[i]));
            ApplyShine(*materials.back(), data, i);
        }
        shared->materials.push_back(std::move(materials));
    }
    // Captures the shared store by value, so the template does not depend on the BlockSetData
    // still existing when it is built.
    return {data.name + "Decoy", [shared](engine::SceneObject& root) {
                for (std::size_t i = 0; i < shared->meshes.size(); ++i) {
                    engine::SceneObject& block =
                        root.GetScene().CreateObject(shared->names[i], &root.GetTransform());
                    block.GetTransform().SetLocalPosition(shared->positions[i]);
                    block.AddComponent<engine::MeshFilter>(shared->meshes[i]);
                    // Starts with the first material, so each block needs at least one; FromJson
                    // demands MATERIAL_TYPES of them.
                    auto& renderer = block.AddComponent<engine::MeshRenderer>(shared->materials[i][0]);
                    auto& changer = block.AddComponent<DecoyMaterialChanger>();
                    // The changer gets the whole list and the block's one renderer, so it can
                    // switch between materials that already exist.
                    changer.decoyBreakableObjectMaterials = shared->materials[i];
                    changer.pieceMeshRenderers = {&renderer};
                }
            }};
}

} // namespace game
