/*
 * Turns the ball data file into checked BallDefinitions and then into the entries that the skin
 * controller works with. FromJson walks the array and has ReadBall read one entry at a time; the
 * first broken field throws with its full path, so a catalogue is either complete or not returned.
 * Entries runs later, once the ball templates are registered under the paths built here.
 */
#include "game/entities/ball/BallCatalogue.h"

#include <cstdio>
#include <set>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "game/data/FieldReader.h"
#include "game/views/GameIcons.h"

namespace game {

namespace {

using nlohmann::json;

// The spellings accepted in the file, matched exactly and with case. A new mesh needs a row here
// before a ball can use it; the error text lists the rows by itself.
constexpr std::pair<const char*, BallMesh> MESHES[] = {
    {"Sphere", BallMesh::Sphere},
    {"SpikedBall", BallMesh::SpikedBall},
    {"Die", BallMesh::Die},
    {"Weight", BallMesh::Weight},
    {"Bomb", BallMesh::Bomb},
    {"SpinningTop", BallMesh::SpinningTop},
    {"ChainBall", BallMesh::ChainBall},
};
constexpr std::pair<const char*, FallObjectData::FallObjectTypes> TYPES[] = {
    {"Common", FallObjectData::FallObjectTypes::Common},
    {"Unique", FallObjectData::FallObjectTypes::Unique},
    {"Legendary", FallObjectData::FallObjectTypes::Legendary},
};
// A ball's size in world units, its drop height, and the debris pieces of its burst.
constexpr std::int32_t MAX_BALL_ID = 1000000;
// Above zero, so a ball cannot have a vanishing radius.
constexpr double MIN_RADIUS = 0.01;
constexpr double MAX_RADIUS = 10.0;
constexpr double MAX_HEIGHT = 1000.0;
// The lower bound of 1 is given where the count is read.
constexpr std::int32_t MAX_DEBRIS = 1000;

// Adds to the shared reader the two checks that the catalogue needs: non-empty text and a name out
// of a fixed table.
struct Reader : FieldReader {
    std::string Text(const json& value, const std::string& field) const {
        if (!value.is_string() || value.get<std::string>().empty()) {
            Fail(field, "must be a non-empty text");
        }
        return value.get<std::string>();
    }

    // Gathers the known names while searching, so the list is complete exactly when nothing
    // matched. A value that is not text matches no row and ends in the same error: "Rare" looked
    // up in TYPES reports "must be one of Common, Unique, Legendary".
    template <class T, std::size_t N>
    T Named(const json& value, const std::string& field, const std::pair<const char*, T> (&names)[N]) const {
        std::string known;
        for (const auto& [name, item] : names) {
            if (value.is_string() && value.get<std::string>() == name) {
                return item;
            }
            known += known.empty() ? name : std::string(", ") + name;
        }
        Fail(field, "must be one of " + known);
    }
};

// Here where is the path prefix of the entry, such as "balls"[2]. with its final dot, so adding a
// quoted key gives the full field path. Every field is required; there are no defaults as there
// are in Setting.
BallDefinition ReadBall(const Reader& read, const json& entry, const std::string& where) {
    BallDefinition ball;
    ball.id = read.Whole(read.Need(entry, "id", where), where + "\"id\"", 0, MAX_BALL_ID);
    ball.name = read.Text(read.Need(entry, "name", where), where + "\"name\"");
    ball.mesh = read.Named(read.Need(entry, "mesh", where), where + "\"mesh\"", MESHES);
    ball.type = read.Named(read.Need(entry, "type", where), where + "\"type\"", TYPES);
    ball.colour = read.Colour(read.Need(entry, "colour", where), where + "\"colour\"");
    ball.radius =
        read.Number(read.Need(entry, "radius", where), where + "\"radius\"", MIN_RADIUS, MAX_RADIUS);
    ball.height = read.Number(read.Need(entry, "height", where), where + "\"height\"", 0.0, MAX_HEIGHT);
    // The drop height must clear the ball itself: radius 0.5 with height 0.5 fails, 0.6 passes.
    // This needs the radius, so it can only follow both range checks.
    if (!(ball.height > ball.radius)) {
        read.Fail(where + "\"height\"", "must be above the ball's radius");
    }
    const std::string icon = where + "\"icon\".";
    const json& iconEntry = read.Need(entry, "icon", where);
    ball.iconColour = read.Colour(read.Need(iconEntry, "colour", icon), icon + "\"colour\"");
    // The file gives only the icon's colour; the picture follows from mesh and name, which must be
    // read before this.
    ball.icon = icons::OfBall(ball.mesh, ball.name);
    const std::string debris = where + "\"debris\".";
    const json& debrisEntry = read.Need(entry, "debris", where);
    ball.debrisColour = read.Colour(read.Need(debrisEntry, "colour", debris), debris + "\"colour\"");
    ball.debrisCount =
        read.Whole(read.Need(debrisEntry, "count", debris), debris + "\"count\"", 1, MAX_DEBRIS);
    // Two nested lookups: the outer one fails on a missing "fever", the inner one on a missing
    // "colour" within it.
    const std::string fever = where + "\"fever\".";
    ball.feverColour =
        read.Colour(read.Need(read.Need(entry, "fever", where), "colour", fever), fever + "\"colour\"");
    return ball;
}

} // namespace

BallCatalogue BallCatalogue::FromJson(const json& json, const std::string& fileName) {
    const Reader read{fileName};
    // The parameter hides the type alias of the same name inside this function, hence auto.
    const auto& list = read.Need(json, "balls", "");
    if (!list.is_array() || list.empty()) {
        read.Fail("\"balls\"", "must be a non-empty array");
    }
    BallCatalogue catalogue;
    // Both must be unique: balls are looked up by id, and the name forms the template path, so two
    // equal names would share one template.
    std::set<std::int32_t> ids;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "\"balls\"[" + std::to_string(i) + "].";
        BallDefinition ball = ReadBall(read, list[i], where);
        // The second member of the result is false when the value was already in the set, so the
        // later of two equal entries is the one reported.
        if (!ids.insert(ball.id).second) {
            read.Fail(where + "\"id\"", "repeats id " + std::to_string(ball.id));
        }
        if (!names.insert(ball.name).second) {
            read.Fail(where + "\"name\"", "repeats name \"" + ball.name + "\"");
        }
        // The move comes last because the checks above still read the id and name.
        catalogue.balls.push_back(std::move(ball));
    }
    return catalogue;
}

// No fallback to defaults, unlike Setting::Load: the file is loaded without asking first whether
// it exists.
BallCatalogue BallCatalogue::Load(engine::Resources& resources) {
    return FromJson(resources.LoadJson(FILE_NAME), resources.AssetPath(FILE_NAME).string());
}

std::string BallCatalogue::TemplatePath(const std::string& name) {
    return "Balls/" + name;
}

// Lies below the ball's own path: the name Bomb gives "Balls/Bomb/Model" next to "Balls/Bomb".
std::string BallCatalogue::ModelTemplatePath(const std::string& name) {
    return "Balls/" + name + "/Model";
}

// Keeps catalogue order, which decides the order of the unique balls in the skin controller.
std::vector<FallObjectData> BallCatalogue::Entries(const engine::Resources& resources) const {
    std::vector<FallObjectData> list;
    list.reserve(balls.size());
    for (const BallDefinition& ball : balls) {
        FallObjectData data;
        data.id = ball.id;
        data.name = ball.name;
        data.fallObjectType = ball.type;
        data.sprite = ball.icon;
        data.iconColour = ball.iconColour;
        // Kept by address, so the template must be registered before this call and stay in place
        // for as long as the entries are used.
        data.fallObject = &resources.GetTemplate(TemplatePath(ball.name));
        data.model = resources.FindTemplate(ModelTemplatePath(ball.name));
        list.push_back(std::move(data));
    }
    return list;
}

} // namespace game
