/*
 * Thins a block set by building it for real in a headless engine, running the decreaser on each
 * block and turning the pieces left in place back into grid cells. The tool function wraps this
 * with reading, parsing and replacing the file, and turns every std::exception into a log line and
 * exit code 1.
 */
#include "game/entities/BlockSetDecreasing.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/entities/BlockSet.h"
#include "game/entities/BreakableObject.h"
#include "game/entities/BreakableObjectController.h"
#include "game/entities/BreakableObjectPiece.h"
#include "game/entities/BreakableObjectPiecesDecreaser.h"
#include "game/entities/Setting.h"

namespace game {

// Starts from a full copy of the data, so everything except the cell lists passes through
// unchanged. One generator serves all blocks in turn, so what a block loses also depends on the
// blocks before it.
BlockSetData DecreaseBlockSetPieces(const BlockSetData& data, std::ostream& log, std::uint32_t seed) {
    engine::EngineOptions options;
    options.headless = true;
    engine::Engine engine(options);
    const Setting setting;
    const engine::ObjectTemplate blockSet = BlockSet::MakeTemplate(data, setting);
    engine::SceneObject& root = engine.Instantiate(blockSet);
    auto* controller = root.GetComponent<BreakableObjectController>();
    std::mt19937 random(seed);
    BlockSetData thinned = data;
    const float size = data.pieceSize;
    // The same index addresses the built block and its data, so the controller must list its
    // blocks in the order of data.blocks.
    for (std::size_t i = 0; i < controller->currentBreakableObjects.size(); ++i) {
        BreakableObject& block = *controller->currentBreakableObjects[i];
        // A fresh component per block matters, because DecreasePieces appends to its list of
        // removable objects without clearing it.
        auto& decreaser = block.GetSceneObject().AddComponent<BreakableObjectPiecesDecreaser>();
        decreaser.cubeOuterMaterial = block.breakableObjectMaterials[0];
        decreaser.DecreasePieces(log, random);
        // What is still a child of the block stays; the cell is read back from its place.
        BlockData& out = thinned.blocks[i];
        out.cells.clear();
        const engine::Transform& blockTransform = block.GetTransform();
        for (std::size_t c = 0; c < blockTransform.GetChildCount(); ++c) {
            const engine::Transform& piece = blockTransform.GetChild(c);
            // Children that carry no piece component are not cells and must not be written out as
            // such.
            if (piece.GetSceneObject().GetComponent<BreakableObjectPiece>() == nullptr) {
                continue;
            }
            // Inverts the placing of a piece: x and z are centred on the grid, y counts up from
            // the floor. With size 0.5 and gridSize.x 4, x = -0.75 gives -1.5 + 2 - 0.5 = cell 0;
            // y = 1.25 gives 2.5 - 0.5 = cell 2. Rounding absorbs float error, where a plain cast
            // could drop to the cell below.
            const glm::vec3 p = piece.GetLocalPosition();
            out.cells.emplace_back(
                static_cast<int>(std::lround(p.x / size + static_cast<float>(out.gridSize.x) * 0.5f - 0.5f)),
                static_cast<int>(std::lround(p.y / size - 0.5f)),
                static_cast<int>(std::lround(p.z / size + static_cast<float>(out.gridSize.z) * 0.5f - 0.5f)));
        }
    }
    return thinned;
}

int RunDecreasePiecesTool(const std::string& file, std::ostream& log, std::uint32_t seed) {
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            throw std::runtime_error(file + ": cannot be read");
        }
        nlohmann::json json;
        // Rethrown with the file name in front, which the parser's own message lacks.
        try {
            in >> json;
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(file + ": not valid JSON (" + e.what() + ")");
        }
        const BlockSetData thinned = DecreaseBlockSetPieces(BlockSetData::FromJson(json, file), log, seed);
        const std::filesystem::path target(file);
        // Sits beside the target, so the rename stays within one directory.
        const std::filesystem::path temporary = target.string() + ".tmp";
        {
            // The inner scope closes the stream before the file is renamed.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << thinned.ToJson().dump(2) << '\n';
            if (!out) {
                throw std::runtime_error(temporary.string() + ": cannot be written");
            }
        }
        std::filesystem::rename(temporary, target);
        return 0;
    } catch (const std::exception& e) {
        log << "decrease-pieces: " << e.what() << '\n';
        return 1;
    }
}

} // namespace game
