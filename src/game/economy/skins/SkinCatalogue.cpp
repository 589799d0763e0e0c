/*
 * Reads the skin definitions from JSON and builds the skins of a scene by cutting ball meshes into
 * solid pieces. A cut is described by half-spaces: the model's triangles are clipped against them
 * in turn, and the open sections are then closed with fans. AddSkins needs the controller's ball
 * list filled first, checks the definitions against it, and registers the cut pieces as templates
 * that later calls with the same resources reuse. It then makes one skin object per definition,
 * fills it with hidden pieces and adds it to the controller in definition order.
 */
#include "game/economy/skins/SkinCatalogue.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <glm/geometric.hpp>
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

// The spellings accepted for "cut", matched with case. A new cut needs an entry here, its name in
// the reader's message and its own sides in SidesOf.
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
            // Fail must not return here, because the next step dereferences `found`, which would
            // be the end of the table.
            Fail(where + "\"cut\"", "must be \"Wedges\" or \"Bands\"");
        }
        skin.cut = found->second;
        skin.scale = Number(Need(object, "scale", where), where + "\"scale\"", MIN_SCALE, MAX_SCALE);
        const json& pieces = Need(object, "pieces", where);
        if (!pieces.is_array() || pieces.empty()) {
            Fail(where + "\"pieces\"", "must be a non-empty list");
        }
        // The number of heights is also the number of pieces the ball is cut into; it need not
        // equal skinPiecesCount. A bad entry is reported by its full path, such as
        // "skins"[1]."pieces"[2]."high".
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const std::string at = where + "\"pieces\"[" + std::to_string(i) + "].";
            skin.pieceHighs.push_back(Number(Need(pieces[i], "high", at), at + "\"high\"", 0.0, MAX_HIGH));
        }
        return skin;
    }
};

// A half-space of a piece: the points with dot(normal, p) <= offset; the normal points out of it.
struct Side {
    // Must be of unit length, so that Distance is a true distance and the tolerance in CutPiece
    // means the same for every side.
    glm::vec3 normal;
    float offset;
    // Negative inside the piece, zero on the cut, positive outside.
    [[nodiscard]] float Distance(glm::vec3 p) const { return glm::dot(normal, p) - offset; }
};

// The sides that bound piece `index` of `count`: two half-planes through the up axis for a wedge,
// two heights for a band (none along the model's own outside).
std::vector<Side> SidesOf(SkinCut cut, int index, int count, const engine::Bounds& bounds) {
    std::vector<Side> sides;
    // A single piece is the whole model. As a wedge it would run from 0 to a full turn, and its
    // two opposite half-spaces would share nothing but a plane.
    if (count <= 1) {
        return sides;
    }
    if (cut == SkinCut::Wedges) {
        // Angles about the up axis run from +x towards +z.
        const float from = glm::two_pi<float>() * static_cast<float>(index) / static_cast<float>(count);
        const float to = glm::two_pi<float>() * static_cast<float>(index + 1) / static_cast<float>(count);
        // For piece 0 of 4 the angles are 0 and a quarter turn: the first normal is (0, 0, -1) and
        // keeps z >= 0, the second is (-1, 0, 0) and keeps x >= 0. With two or more pieces a wedge
        // spans at most half a turn, so two half-spaces are enough to bound it.
        sides.push_back({{std::sin(from), 0.0f, -std::cos(from)}, 0.0f});
        sides.push_back({{-std::sin(to), 0.0f, std::cos(to)}, 0.0f});
        return sides;
    }
    // Bands are counted from the top down. For a model from y = 0 to 3 in three bands, piece 1 has
    // top = 2 and height = 1, so its sides keep y <= 2 and -y <= -1, that is y from 1 to 2.
    const float height = (bounds.max.y - bounds.min.y) / static_cast<float>(count);
    const float top = bounds.max.y - height * static_cast<float>(index);
    if (index > 0) {
        sides.push_back({{0.0f, 1.0f, 0.0f}, top});
    }
    if (index + 1 < count) {
        sides.push_back({{0.0f, -1.0f, 0.0f}, -(top - height)});
    }
    return sides;
}

engine::MeshVertex Between(const engine::MeshVertex& a, const engine::MeshVertex& b, float t) {
    engine::MeshVertex v;
    v.position = glm::mix(a.position, b.position, t);
    const glm::vec3 normal = glm::mix(a.normal, b.normal, t);
    // Opposite normals can cancel out halfway, and normalizing a zero vector would give NaN; the
    // normal of `a` stands in then.
    v.normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : a.normal;
    v.color = glm::mix(a.color, b.color, t);
    return v;
}

// The part of a convex polygon on the inner side of `side`.
std::vector<engine::MeshVertex> Clip(const std::vector<engine::MeshVertex>& polygon, const Side& side) {
    // Walks the edges in order, keeping the corners inside and adding a point where an edge
    // crosses the plane. The result stays convex and keeps its winding, so it can be clipped again
    // by the next side. A polygon wholly outside comes back empty.
    std::vector<engine::MeshVertex> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const engine::MeshVertex& a = polygon[i];
        const engine::MeshVertex& b = polygon[(i + 1) % polygon.size()];
        const float da = side.Distance(a.position);
        const float db = side.Distance(b.position);
        if (da <= 0.0f) {
            kept.push_back(a);
        }
        // Both tests are strict because a corner lying on the plane has already been kept above;
        // counting it as a crossing too would double it. With da = 1 and db = -3 the crossing is
        // at t = 1 / 4, a quarter of the way from a to b.
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
            kept.push_back(Between(a, b, da / (da - db)));
        }
    }
    return kept;
}

// Closes the cut along `side`: a fan from the middle of the section over its points in turn,
// facing out of the piece, unpainted so that it shows the ball's own colour (a dark shell, such as
// the bomb's, still reads as a piece of its ball). Sections that are not
// star-shaped about their middle (a spike cut through its tip) close only roughly, which a
// turning piece does not show.
void CloseSide(const Side& side, const std::vector<engine::MeshVertex>& section,
               std::vector<engine::MeshVertex>& vertices, std::vector<std::uint32_t>& indices) {
    // Neighbouring triangles share the ends of their cut edges, so the same position arrives
    // several times. Only the first is kept, or the fan would get triangles without area and the
    // middle would lean towards repeated points.
    std::vector<engine::MeshVertex> points;
    for (const engine::MeshVertex& v : section) {
        const bool seen = std::any_of(points.begin(), points.end(), [&](const engine::MeshVertex& p) {
            return glm::distance(p.position, v.position) < 1e-4f;
        });
        if (!seen) {
            points.push_back(v);
        }
    }
    // Fewer than three distinct points enclose no area, as when the model only touches the plane.
    if (points.size() < 3) {
        return;
    }
    glm::vec3 middle(0.0f);
    for (const engine::MeshVertex& p : points) {
        middle += p.position;
    }
    middle /= static_cast<float>(points.size());
    const glm::vec4 colour(1.0f);
    // u and w span the plane of the cut, giving the points an angle to be sorted by. A band's
    // normal lies along the up axis, where the cross product with that axis would be zero, so the
    // x axis is used instead.
    const glm::vec3 u = glm::normalize(glm::abs(side.normal.y) > 0.9f ? glm::cross(side.normal, {1, 0, 0})
                                                                      : glm::cross(side.normal, {0, 1, 0}));
    const glm::vec3 w = glm::cross(side.normal, u);
    auto angle = [&](const engine::MeshVertex& p) {
        const glm::vec3 d = p.position - middle;
        return std::atan2(glm::dot(d, w), glm::dot(d, u));
    };
    std::sort(points.begin(), points.end(),
              [&](const engine::MeshVertex& a, const engine::MeshVertex& b) { return angle(a) < angle(b); });
    // The cap gets vertices of its own, even where the positions match the clipped surface, since
    // it needs the flat normal of the side and a plain white colour.
    const auto centre = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({middle, side.normal, colour});
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (const engine::MeshVertex& p : points) {
        vertices.push_back({p.position, side.normal, colour});
    }
    const auto count = static_cast<std::uint32_t>(points.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t a = first + i;
        // The modulo joins the last point to the first and so closes the fan.
        const std::uint32_t b = first + (i + 1) % count;
        // u, w and the normal are right-handed, so the sorted turn faces out along the normal.
        indices.insert(indices.end(), {centre, a, b});
    }
}

// What every piece made from one template shares.
struct PieceShared {
    // Held through a shared pointer by the template's build function, so the mesh and material
    // last as long as the template and its copies need no new cut.
    engine::MeshRef mesh;
    engine::MaterialRef material;
    float scale = 1.0f;
    float high = 1.0f;
};

void BuildPiece(engine::SceneObject& root, const PieceShared& shared) {
    // The mesh sits on a scaled child, while the piece component moves and turns the unscaled
    // root.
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
        // The order of the file is kept, because a skin's position here becomes its skin index.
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
    const std::vector<Side> sides = SidesOf(cut, index, count, model.GetBounds());
    std::vector<engine::MeshVertex> kept;
    std::vector<std::uint32_t> keptIndices;
    // One list of points per side, with the same index as `sides`.
    std::vector<std::vector<engine::MeshVertex>> sections(sides.size());
    // Every triangle cut exactly along the piece's sides, so the piece has clean edges, and the
    // points on each side kept to close it: a solid piece of the ball, not an open shell.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        std::vector<engine::MeshVertex> polygon = {vertices[indices[t]], vertices[indices[t + 1]],
                                                   vertices[indices[t + 2]]};
        // A piece is what lies inside all its sides, so each clip works on the result of the one
        // before. Below three corners nothing of the triangle is left.
        for (const Side& side : sides) {
            polygon = Clip(polygon, side);
            if (polygon.size() < 3) {
                break;
            }
        }
        if (polygon.size() < 3) {
            continue;
        }
        // Gathered only after the last clip, so a section holds no points that another side cut
        // away. The tolerance is needed because an interpolated point seldom lands exactly on the
        // plane. A point on the line where two sides meet goes into both sections.
        for (const engine::MeshVertex& v : polygon) {
            for (std::size_t k = 0; k < sides.size(); ++k) {
                if (std::abs(sides[k].Distance(v.position)) < 1e-5f) {
                    sections[k].push_back(v);
                }
            }
        }
        const auto first = static_cast<std::uint32_t>(kept.size());
        kept.insert(kept.end(), polygon.begin(), polygon.end());
        // A convex polygon splits into a fan from its first corner: four corners give the
        // triangles 0 1 2 and 0 2 3, wound as the source triangle was.
        for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i) {
            keptIndices.insert(keptIndices.end(), {first, first + i, first + i + 1});
        }
    }
    // When no triangle is left the mesh keeps no indices, which is how AddSkins notices an empty
    // piece.
    if (!keptIndices.empty()) {
        for (std::size_t k = 0; k < sides.size(); ++k) {
            CloseSide(sides[k], sections[k], kept, keptIndices);
        }
    }
    return std::make_shared<engine::Mesh>(model.GetName() + " piece " + std::to_string(index),
                                          std::move(kept), std::move(keptIndices));
}

std::string SkinCatalogue::PieceTemplatePath(const std::string& ballName, std::size_t piece) {
    // Registering, looking up and instantiating all go through this path, so the ball's name and
    // the piece number alone identify a template.
    return "SkinPieces/" + ballName + "/" + std::to_string(piece);
}

void SkinCatalogue::AddSkins(engine::SceneObject& parent, FallObjectSkinController& controller,
                             const BallCatalogue& balls) const {
    engine::Engine& engine = parent.GetScene().GetEngine();
    engine::Resources& resources = engine.GetResources();
    // Collected from the catalogue itself, because the controller fills its own unique list only
    // in Awake. The order is the same in both, so positions here agree with the controller's skin
    // indexes.
    std::vector<const FallObjectData*> unique;
    for (const FallObjectData& data : controller.fallObjectDataList) {
        if (data.fallObjectType == FallObjectData::FallObjectTypes::Unique) {
            unique.push_back(&data);
        }
    }
    // Fewer skins than unique balls are allowed; more would read past the end of `unique` below.
    if (skins.size() > unique.size()) {
        throw std::runtime_error(std::string(FILE_NAME) + ": " + std::to_string(skins.size()) +
                                 " skins for " + std::to_string(unique.size()) + " unique balls");
    }
    for (std::size_t s = 0; s < skins.size(); ++s) {
        const SkinDefinition& skin = skins[s];
        const std::string where = std::string(FILE_NAME) + ": skin " + std::to_string(s);
        // The controller uses one index for both the skin and the unique ball, so a definition out
        // of order would award a different ball from the one whose pieces were shown.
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
        // Templates are registered in rising order, so finding the last one means that the whole
        // set is there and the cutting can be skipped. The list of heights must not be empty, as
        // the subtraction would wrap around.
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
        // Wins and pieces may differ in number, since PieceIndex wraps over the pieces: with 8
        // wins and 4 pieces, the wins show 1, 2, 3, 0 and then the same again.
        component.skinPiecesCount = skin.skinPiecesCount;
        for (int i = 0; i < count; ++i) {
            auto& piece = engine.Instantiate(
                resources.GetTemplate(PieceTemplatePath(ball->name, static_cast<std::size_t>(i))),
                &skinObject.GetTransform());
            piece.SetActive(false); // shown under the block when its win comes
            // Added in cutting order, so the index from PieceIndex is also the number of the cut
            // piece.
            component.fallObjectSkinPieces.push_back(piece.GetComponent<FallObjectSkinPiece>());
        }
        // The skin lands at index `s` only if the controller's list was empty before the first
        // one; a second call for the same controller would append the skins again.
        controller.fallObjectSkins.push_back(&component);
    }
}

} // namespace game
