#pragma once
// The collectible skins as designer data (assets/skins/skins.json): each unique ball of the ball
// catalogue, in catalogue order, cut into pieces that are revealed one per won level.
//
//   {"skins": [{"ball": 4, "skinPiecesCount": 10, "cut": "Wedges", "scale": 1.3,
//               "pieces": [{"high": 3.0}, {"high": 3.2}, ...]}, ...]}
//
// "ball" is the catalogue id of the skin's ball: the n-th skin must be the n-th unique ball.
// "skinPiecesCount" is the number of wins that complete the skin. The ball's model is cut into
// as many pieces as "pieces" lists: "Wedges" cuts it like an orange about its up axis, "Bands"
// into slices from top to bottom. "scale" is the shown size of the model (1 is a ball about one
// unit across); "high" is the world height a piece rises to when its level is won.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Mesh.h"
#include "game/entities/ball/BallCatalogue.h"

namespace engine {
class Resources;
class SceneObject;
} // namespace engine

namespace game {

class FallObjectSkinController;

enum class SkinCut { Wedges, Bands };

struct SkinDefinition {
    std::int32_t ball = 0;
    std::int32_t skinPiecesCount = 10;
    SkinCut cut = SkinCut::Wedges;
    float scale = 1.0f;
    std::vector<float> pieceHighs; // one per piece
};

struct SkinCatalogue {
    static constexpr const char* FILE_NAME = "skins/skins.json";

    std::vector<SkinDefinition> skins;

    // Throws std::runtime_error naming `fileName` and the field for anything missing or wrong (no
    // pieces, a count below 1, an unknown cut, a scale not above 0).
    [[nodiscard]] static SkinCatalogue FromJson(const nlohmann::json& json, const std::string& fileName);
    // assets/skins/skins.json; throws as FromJson does, or naming the file when it is missing.
    [[nodiscard]] static SkinCatalogue Load(engine::Resources& resources);

    // The triangles of `model` whose centre falls in piece `index` of `count` by `cut`, as a mesh
    // of their own, in the model's coordinates.
    [[nodiscard]] static engine::MeshRef CutPiece(const engine::Mesh& model, SkinCut cut, int index,
                                                  int count);
    // "SkinPieces/<ball name>/<piece>".
    [[nodiscard]] static std::string PieceTemplatePath(const std::string& ballName, std::size_t piece);

    // Makes the skins of `controller`'s unique balls under `parent`: one FallObjectSkin per skin
    // with its pieces, hidden. The piece templates are registered once per Resources and reused
    // by later loads. Throws std::runtime_error naming the file when a skin does not match the
    // unique ball at its place, a ball is not in `balls`, or a piece of the cut is empty.
    void AddSkins(engine::SceneObject& parent, FallObjectSkinController& controller,
                  const BallCatalogue& balls) const;
};

} // namespace game
