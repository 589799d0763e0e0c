#include "game/economy/skins/SkinCatalogue.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/data/FieldReader.h"
#include "game/economy/skins/FallObjectSkin.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/economy/skins/FallObjectSkinPiece.h"

namespace game {

namespace {

using nlohmann::json;

constexpr std::pair<const char*, SkinCut> CUTS[] = {{"Wedges", SkinCut::Wedges}, {"Bands", SkinCut::Bands}};

// The wins that complete a skin, the shown size of its model and how high a piece rises (world units).
constexpr std::int32_t MAX_BALL = 1000000;
constexpr std::int32_t MAX_PIECES = 1000;
constexpr double MIN_SCALE = 0.01;
constexpr double MAX_SCALE = 100.0;
constexpr double MAX_HIGH = 100.0;

struct Reader : FieldReader {
    SkinDefinition Skin(const json& object, const std::string& where) const {
        SkinDefinition skin;
        skin.ball = Whole(Need(object, "ball", where), where + "\"ball\"", 0, MAX_BALL);
        skin.skinPiecesCount =
            Whole(Need(object, "skinPiecesCount", where), where + "\"skinPiecesCount\"", 1, MAX_PIECES);
        const json& cut = Need(object, "cut", where);
        const auto* found = std::find_if(std::begin(CUTS), std::end(CUTS), [&](const auto& entry) {
            return cut.is_string() && cut.get<std::string>() == entry.first;
        });
        if (found == std::end(CUTS)) {
            Fail(where + "\"cut\"", "must be \"Wedges\" or \"Bands\"");
        }
        skin.cut = found->second;
        skin.scale = Number(Need(object, "scale", where), where + "\"scale\"", MIN_SCALE, MAX_SCALE);
        const json& pieces = Need(object, "pieces", where);
        if (!pieces.is_array() || pieces.empty()) {
            Fail(where + "\"pieces\"", "must be a non-empty list");
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const std::string at = where + "\"pieces\"[" + std::to_string(i) + "].";
            skin.pieceHighs.push_back(Number(Need(pieces[i], "high", at), at + "\"high\"", 0.0, MAX_HIGH));
        }
        return skin;
    }
};

// Which piece a triangle centred at `centre` belongs to.
int PieceOf(glm::vec3 centre, SkinCut cut, int count, const engine::Bounds& bounds) {
    float share = 0.0f;
    if (cut == SkinCut::Wedges) {
        float angle = std::atan2(centre.z, centre.x);
        if (angle < 0.0f) {
            angle += glm::two_pi<float>();
        }
        share = angle / glm::two_pi<float>();
    } else {
        const float height = bounds.max.y - bounds.min.y;
        share = height > 0.0f ? (bounds.max.y - centre.y) / height : 0.0f;
    }
    return std::clamp(static_cast<int>(share * static_cast<float>(count)), 0, count - 1);
}

// What every piece made from one template shares.
struct PieceShared {
    engine::MeshRef mesh;
    engine::MaterialRef material;
    float scale = 1.0f;
    float high = 1.0f;
};

void BuildPiece(engine::SceneObject& root, const PieceShared& shared) {
    auto& model = root.GetScene().CreateObject("Model", &root.GetTransform());
    model.GetTransform().SetLocalScale(glm::vec3(shared.scale));
    model.AddComponent<engine::MeshFilter>(shared.mesh);
    model.AddComponent<engine::MeshRenderer>(shared.material);
    root.AddComponent<FallObjectSkinPiece>().high = shared.high;
}

} // namespace

SkinCatalogue SkinCatalogue::FromJson(const json& json, const std::string& fileName) {
    const Reader reader{fileName};
    const nlohmann::json& list = reader.Need(json, "skins", "");
    if (!list.is_array()) {
        reader.Fail("\"skins\"", "must be a list");
    }
    SkinCatalogue catalogue;
    for (std::size_t i = 0; i < list.size(); ++i) {
        catalogue.skins.push_back(reader.Skin(list[i], "\"skins\"[" + std::to_string(i) + "]."));
    }
    return catalogue;
}

SkinCatalogue SkinCatalogue::Load(engine::Resources& resources) {
    return FromJson(resources.LoadJson(FILE_NAME), FILE_NAME);
}

engine::MeshRef SkinCatalogue::CutPiece(const engine::Mesh& model, SkinCut cut, int index, int count) {
    const auto& vertices = model.GetVertices();
    const auto& indices = model.GetIndices();
    std::vector<engine::MeshVertex> kept;
    std::vector<std::uint32_t> keptIndices;
    std::map<std::uint32_t, std::uint32_t> renumbered;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3 centre = (vertices[indices[t]].position + vertices[indices[t + 1]].position +
                                  vertices[indices[t + 2]].position) /
                                 3.0f;
        if (PieceOf(centre, cut, count, model.GetBounds()) != index) {
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t old = indices[t + k];
            auto [at, added] = renumbered.try_emplace(old, static_cast<std::uint32_t>(kept.size()));
            if (added) {
                kept.push_back(vertices[old]);
            }
            keptIndices.push_back(at->second);
        }
    }
    return std::make_shared<engine::Mesh>(model.GetName() + " piece " + std::to_string(index),
                                          std::move(kept), std::move(keptIndices));
}

std::string SkinCatalogue::PieceTemplatePath(const std::string& ballName, std::size_t piece) {
    return "SkinPieces/" + ballName + "/" + std::to_string(piece);
}

void SkinCatalogue::AddSkins(engine::SceneObject& parent, FallObjectSkinController& controller,
                             const BallCatalogue& balls) const {
    engine::Engine& engine = parent.GetScene().GetEngine();
    engine::Resources& resources = engine.GetResources();
    std::vector<const FallObjectData*> unique;
    for (const FallObjectData& data : controller.fallObjectDataList) {
        if (data.fallObjectType == FallObjectData::FallObjectTypes::Unique) {
            unique.push_back(&data);
        }
    }
    if (skins.size() > unique.size()) {
        throw std::runtime_error(std::string(FILE_NAME) + ": " + std::to_string(skins.size()) +
                                 " skins for " + std::to_string(unique.size()) + " unique balls");
    }
    for (std::size_t s = 0; s < skins.size(); ++s) {
        const SkinDefinition& skin = skins[s];
        const std::string where = std::string(FILE_NAME) + ": skin " + std::to_string(s);
        if (skin.ball != unique[s]->Id()) {
            throw std::runtime_error(where + " is ball " + std::to_string(skin.ball) + ", but unique ball " +
                                     std::to_string(s) + " is " + std::to_string(unique[s]->Id()));
        }
        const auto ball = std::find_if(balls.balls.begin(), balls.balls.end(),
                                       [&](const BallDefinition& b) { return b.id == skin.ball; });
        if (ball == balls.balls.end()) {
            throw std::runtime_error(where + ": ball " + std::to_string(skin.ball) +
                                     " is not in the catalogue");
        }
        const int count = static_cast<int>(skin.pieceHighs.size());
        if (resources.FindTemplate(PieceTemplatePath(ball->name, skin.pieceHighs.size() - 1)) == nullptr) {
            const engine::MeshRef model = MakeBallMesh(ball->mesh);
            auto material = std::make_shared<engine::Material>(ball->name + " skin",
                                                               engine::MaterialShader::Lit, ball->colour);
            for (int i = 0; i < count; ++i) {
                auto shared = std::make_shared<PieceShared>();
                shared->mesh = CutPiece(*model, skin.cut, i, count);
                if (shared->mesh->GetIndices().empty()) {
                    throw std::runtime_error(where + ": piece " + std::to_string(i) + " of the cut is empty");
                }
                shared->material = material;
                shared->scale = skin.scale;
                shared->high = skin.pieceHighs[static_cast<std::size_t>(i)];
                resources.RegisterTemplate(
                    PieceTemplatePath(ball->name, static_cast<std::size_t>(i)),
                    {"SkinPiece " + ball->name + " " + std::to_string(i),
                     [shared](engine::SceneObject& root) { BuildPiece(root, *shared); }});
            }
        }
        auto& skinObject = parent.GetScene().CreateObject("Skin " + ball->name, &parent.GetTransform());
        auto& component = skinObject.AddComponent<FallObjectSkin>();
        component.skinPiecesCount = skin.skinPiecesCount;
        for (int i = 0; i < count; ++i) {
            auto& piece = engine.Instantiate(
                resources.GetTemplate(PieceTemplatePath(ball->name, static_cast<std::size_t>(i))),
                &skinObject.GetTransform());
            piece.SetActive(false); // shown under the block when its win comes
            component.fallObjectSkinPieces.push_back(piece.GetComponent<FallObjectSkinPiece>());
        }
        controller.fallObjectSkins.push_back(&component);
    }
}

} // namespace game
