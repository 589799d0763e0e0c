/*
 * Fills a Setting from the game's tuning file and refuses the file as a whole if one field is
 * missing, of the wrong type or out of range. Load fetches the parsed JSON and its path, and
 * FromJson walks through the fields with one small reader per type, each of which gets its value
 * through Need. The first bad field throws, so a caller never receives a partly filled Setting.
 */
#include "game/data/Setting.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/data/JsonReading.h"

namespace game {

namespace {

// The tuning's ranges: wide enough for any sensible tuning, narrow enough that no value turns into
// infinity or a wrapped integer in the play that reads it.
constexpr std::int32_t MAX_COST = 1000000000;
// Also caps radiusMultiplier, so a change here moves the limit of both fields.
constexpr double MAX_RADIUS = 100.0;    // world units
constexpr double MAX_SHAKE_TIME = 60.0; // seconds
constexpr double MAX_WAIT = 60.0;       // seconds
constexpr double MAX_FORCE = 100.0;
// Shared by the ball's speed, the debris landing speed and the pushes of freed pieces; raising it
// for one raises it for them all.
constexpr double MAX_SPEED = 1000.0; // world units per second
constexpr std::int32_t MAX_ADDED_MASS = 1000000;
// Bounds freedPiecePushUp on both sides, from -100 to 100, and serves as the upper limit of the
// ball scale too.
constexpr double MAX_FACTOR = 100.0;     // a share of one quantity in another
constexpr double MAX_PIECES = 100000.0;  // a level's pieces
constexpr std::int32_t MAX_BURST = 64;   // particles of one kind at one contact
constexpr double MAX_SHAKE_ANGLE = 10.0; // degrees

// Every field is required: a tuning that silently falls back to built-in numbers plays a game
// nobody tuned.
const nlohmann::json& Need(const nlohmann::json& json, const char* field, const std::string& fileName) {
    // A field written as null counts as present here and is left to the type check of the reader
    // that asked for it.
    if (!json.contains(field)) {
        engine::FailJsonField(fileName, std::string("\"") + field + "\"", "is missing");
    }
    return json.at(field);
}

void ReadFloat(const nlohmann::json& json, const char* field, float& value, double minimum, double maximum,
               const std::string& fileName) {
    // The assignment happens only after the range check has passed, so a failing field leaves
    // value as it was.
    value = engine::ReadRangedFloat(Need(json, field, fileName), fileName, std::string("\"") + field + "\"",
                                    minimum, maximum);
}

void ReadInt(const nlohmann::json& json, const char* field, std::int32_t& value, std::int32_t minimum,
             std::int32_t maximum, const std::string& fileName) {
    value = engine::ReadRangedInt(Need(json, field, fileName), fileName, std::string("\"") + field + "\"",
                                  minimum, maximum);
}

void ReadBool(const nlohmann::json& json, const char* field, bool& value, const std::string& fileName) {
    const nlohmann::json& read = Need(json, field, fileName);
    // Numbers and strings such as 1 or "true" are refused. The check comes before get because the
    // library's own type error would name neither the file nor the field.
    if (!read.is_boolean()) {
        engine::FailJsonField(fileName, std::string("\"") + field + "\"", "must be true or false");
    }
    value = read.get<bool>();
}

// Replaces the whole list instead of adding to it. An empty array is accepted, so a field that
// needs a certain length has to check it after the call, as impactGradePieces does.
void ReadList(const nlohmann::json& json, const char* field, std::vector<std::int32_t>& value,
              const std::string& fileName) {
    const nlohmann::json& list = Need(json, field, fileName);
    const std::string name = std::string("\"") + field + "\"";
    if (!list.is_array()) {
        engine::FailJsonField(fileName, name,
                              "must be an array of whole numbers from 0 to " + std::to_string(MAX_COST));
    }
    // Entries are gathered aside and moved over at the end, so a bad entry halfway through leaves
    // value untouched.
    std::vector<std::int32_t> read;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The index in the error counts from 0: a bad third cost is reported as "costAddBall"[2].
        // The limit of 1000000000 holds for every list, and two such entries still add up within
        // 32 bits (2000000000 of 2147483647) while three do not.
        read.push_back(
            engine::ReadRangedInt(list[i], fileName, name + "[" + std::to_string(i) + "]", 0, MAX_COST));
    }
    value = std::move(read);
}

} // namespace

Setting Setting::FromJson(const nlohmann::json& json, const std::string& fileName) {
    // Without this check an array at the root would be reported as a missing first field, since
    // contains is false for anything but an object.
    if (!json.is_object()) {
        throw std::runtime_error(fileName + ": must hold a JSON object");
    }
    // Keys that no line below asks for are ignored, so a misspelt field is reported as the correct
    // name missing. A new field has to be added here and to the data file together, or the load
    // fails.
    Setting s;
    ReadList(json, "costPerUpgradeMass", s.costPerUpgradeMass, fileName);
    ReadList(json, "costAddBall", s.costAddBall, fileName);
    ReadList(json, "costUpgradeIncome", s.costUpgradeIncome, fileName);
    ReadFloat(json, "triggerDamageTaken", s.triggerDamageTaken, 0.0, 100.0, fileName); // a percentage
    ReadFloat(json, "minRadius", s.minRadius, 0.0, MAX_RADIUS, fileName);
    ReadFloat(json, "radiusMultiplier", s.radiusMultiplier, 0.0, MAX_RADIUS, fileName);
    ReadFloat(json, "shakeTime", s.shakeTime, 0.0, MAX_SHAKE_TIME, fileName);
    ReadFloat(json, "maxForce", s.maxForce, 0.0, MAX_FORCE, fileName);
    ReadFloat(json, "maxSpeed", s.maxSpeed, 0.0, MAX_SPEED, fileName);
    ReadInt(json, "addedMassForEarnNewSkin", s.addedMassForEarnNewSkin, 0, MAX_ADDED_MASS, fileName);
    ReadList(json, "dailyRewardCoins", s.dailyRewardCoins, fileName);
    ReadBool(json, "gradeImpactByFreedPieces", s.gradeImpactByFreedPieces, fileName);
    ReadList(json, "impactGradePieces", s.impactGradePieces, fileName);
    // The size is compared first, which keeps the index 0 from being read in an empty list. Equal
    // neighbours pass: 0, 3, 3, 8 is accepted, while 0, 5, 3, 8 and 1, 2, 3, 4 are refused.
    if (s.impactGradePieces.size() != 4 || s.impactGradePieces[0] != 0 ||
        !std::is_sorted(s.impactGradePieces.begin(), s.impactGradePieces.end())) {
        engine::FailJsonField(fileName, "\"impactGradePieces\"",
                              "must be four ascending counts, the first 0");
    }
    ReadBool(json, "debrisRattle", s.debrisRattle, fileName);
    // The lower limit is above zero, so 0 cannot be used to switch the rattle off; debrisRattle
    // does that.
    ReadFloat(json, "debrisLandingSpeed", s.debrisLandingSpeed, 0.01, MAX_SPEED, fileName);
    ReadFloat(json, "debrisRattlePerSecond", s.debrisRattlePerSecond, 0.0, 60.0, fileName);
    ReadBool(json, "buttonClick", s.buttonClick, fileName);
    ReadBool(json, "coinCountUp", s.coinCountUp, fileName);
    ReadFloat(json, "coinCountUpTime", s.coinCountUpTime, 0.0, MAX_WAIT, fileName);
    ReadBool(json, "levelEndStings", s.levelEndStings, fileName);
    ReadBool(json, "multiplierStopSound", s.multiplierStopSound, fileName);
    ReadBool(json, "music", s.music, fileName);
    ReadFloat(json, "musicVolume", s.musicVolume, 0.0, 1.0, fileName);
    ReadBool(json, "heavyHaptics", s.heavyHaptics, fileName);
    ReadBool(json, "pushFreedPieces", s.pushFreedPieces, fileName);
    ReadFloat(json, "freedPiecePush", s.freedPiecePush, 0.0, MAX_SPEED, fileName);
    ReadFloat(json, "freedPiecePushPerMass", s.freedPiecePushPerMass, 0.0, MAX_SPEED, fileName);
    ReadFloat(json, "freedPiecePushPerSpeed", s.freedPiecePushPerSpeed, 0.0, MAX_FACTOR, fileName);
    ReadFloat(json, "freedPiecePushMax", s.freedPiecePushMax, 0.0, MAX_SPEED, fileName);
    // The one field here that may be negative.
    ReadFloat(json, "freedPiecePushUp", s.freedPiecePushUp, -MAX_FACTOR, MAX_FACTOR, fileName);
    ReadBool(json, "dropUnsupportedPieces", s.dropUnsupportedPieces, fileName);
    ReadFloat(json, "unsupportedPiecePushShare", s.unsupportedPiecePushShare, 0.0, MAX_FACTOR, fileName);
    ReadBool(json, "frameBlockSet", s.frameBlockSet, fileName);
    ReadFloat(json, "frameSetWidth", s.frameSetWidth, 0.05, 1.0, fileName); // shares of the screen's width
    ReadFloat(json, "frameSetMinWidth", s.frameSetMinWidth, 0.05, 1.0, fileName);
    // The pitches stop at 89 because at 90 the view would point straight down, parallel to the
    // vertical axis, and leave no horizontal direction to orient the camera by.
    ReadFloat(json, "framePitch", s.framePitch, 0.0, 89.0, fileName); // degrees below the horizon
    ReadFloat(json, "framePitchMin", s.framePitchMin, 0.0, 89.0, fileName);
    ReadFloat(json, "framePitchMax", s.framePitchMax, 0.0, 89.0, fileName);
    // A perspective view needs an angle above 0 and below 180 degrees, as the tangent of half of
    // it goes to infinity at 180; 5 to 120 stays well inside.
    ReadFloat(json, "frameFieldOfView", s.frameFieldOfView, 5.0, 120.0, fileName);
    ReadBool(json, "scaleBallWithMass", s.scaleBallWithMass, fileName);
    ReadFloat(json, "ballScalePerMass", s.ballScalePerMass, 0.0, MAX_FACTOR, fileName);
    // Starts at 1, the factor that leaves a size unchanged, so the maximum cannot ask for a
    // shrunken ball.
    ReadFloat(json, "ballScaleMax", s.ballScaleMax, 1.0, MAX_FACTOR, fileName);
    ReadFloat(json, "ballScaleSetShare", s.ballScaleSetShare, 0.01, 1.0, fileName);
    ReadBool(json, "showFailedCollapse", s.showFailedCollapse, fileName);
    ReadFloat(json, "failedCollapseTime", s.failedCollapseTime, 0.0, MAX_WAIT, fileName);
    ReadBool(json, "impactParticles", s.impactParticles, fileName);
    ReadBool(json, "impactShake", s.impactShake, fileName);
    // Zero is refused here, unlike for the particle counts below, which may be 0.
    ReadFloat(json, "impactFullPieces", s.impactFullPieces, 1.0, MAX_PIECES, fileName);
    ReadInt(json, "impactChips", s.impactChips, 0, MAX_BURST, fileName);
    ReadInt(json, "impactDust", s.impactDust, 0, MAX_BURST, fileName);
    ReadFloat(json, "impactShakeAngle", s.impactShakeAngle, 0.0, MAX_SHAKE_ANGLE, fileName);
    ReadFloat(json, "impactShakeTime", s.impactShakeTime, 0.0, MAX_SHAKE_TIME, fileName);
    ReadBool(json, "hidePreviewsUnderHud", s.hidePreviewsUnderHud, fileName);
    ReadBool(json, "showroomShowsSelectedBall", s.showroomShowsSelectedBall, fileName);
    return s;
}

// The path is passed along only to name the file in errors. The parsed JSON is a temporary that
// ends with this call, which is fine because Setting receives copies of the values.
Setting Setting::Load(engine::Resources& resources) {
    // A missing file, or one that is not a regular file, stops the start as every designer file does.
    return FromJson(resources.LoadJson(FILE_NAME), resources.AssetPath(FILE_NAME).string());
}

} // namespace game
