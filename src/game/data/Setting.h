#pragma once
// The game's tuning asset: thresholds and sizes of the drop-and-break physics, the camera shake,
// the cap on a dropped ball's speed, the mass bonus of a claimed skin and three upgrade cost lists.
// One instance lives for the whole run; nothing writes it after loading.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Resources;
}

namespace game {

struct Setting {
    // -- upgrade costs (carried as data; no price is looked up in them)
    std::vector<std::int32_t> costPerUpgradeMass;
    std::vector<std::int32_t> costAddBall;
    std::vector<std::int32_t> costUpgradeIncome;
    // -- breaking
    float triggerDamageTaken = 95.0f; // collapse percentage at which a block, and a level, is broken
    // -- the gathering sphere: radius = minRadius + radiusMultiplier * mass
    float minRadius = 0.15f;
    float radiusMultiplier = 0.43f;
    // -- camera shake
    float shakeTime = 1.0f;
    float maxForce = 0.25f;
    // -- dropping
    float maxSpeed = 20.0f;
    std::int32_t addedMassForEarnNewSkin = 5;
    // -- the daily reward: the coins of each day of its cycle, first day first (empty: none)
    std::vector<std::int32_t> dailyRewardCoins{50, 75, 100, 150, 200, 300, 500};
    // -- sound and haptics of the game's moments
    // A contact's knock is graded by the pieces it freed: impact clip i from impactGradePieces[i]
    // pieces on (four ascending counts, the first 0); off, by the block's collapse.
    bool gradeImpactByFreedPieces = true;
    std::vector<std::int32_t> impactGradePieces{0, 8, 30, 100};
    // Freed pieces that land rattle: a landing is a fall of at least debrisLandingSpeed stopped
    // within a frame; at most debrisRattlePerSecond rattles a second, louder the more pieces land.
    bool debrisRattle = true;
    float debrisLandingSpeed = 1.5f;
    float debrisRattlePerSecond = 8.0f;
    bool buttonClick = true;
    // The coin label counts up to a new balance over coinCountUpTime seconds, ticking.
    bool coinCountUp = true;
    float coinCountUpTime = 0.8f;
    bool levelEndStings = true;      // a sting on a won and on a failed level
    bool multiplierStopSound = true; // the coin multiplier's pointer stopping
    bool music = true;               // a quiet loop under the effects, at musicVolume
    float musicVolume = 0.3f;
    bool heavyHaptics = true; // a heavy haptic on a full collapse and on a win
    // -- the collapse shows as it is counted
    // A piece freed by a contact leaves its place: pushed away from the contact, outward and up (out
    // of the bowl of held pieces it lies in; a splash that falls outside the hole),
    // at min(freedPiecePushMax, freedPiecePush + freedPiecePushPerMass * mass
    // + freedPiecePushPerSpeed * the ball's speed) world units per second.
    bool pushFreedPieces = true;
    float freedPiecePush = 1.0f;
    float freedPiecePushPerMass = 0.25f;
    float freedPiecePushPerSpeed = 0.15f;
    float freedPiecePushMax = 5.0f;
    float freedPiecePushUp =
        1.0f; // the upward part of the direction (below 0: down), the outward part being 1
    // After a contact, held pieces that no held path links to the ground are freed and counted,
    // nudged away from the contact at unsupportedPiecePushShare of the freed pieces' push.
    bool dropUnsupportedPieces = true;
    float unsupportedPiecePushShare = 0.5f;
    // -- the start camera frames the level's set: its outline spans frameSetWidth of the screen's
    // width (down to frameSetMinWidth), seen from framePitch degrees above, flatter down to
    // framePitchMin or steeper up to framePitchMax where the set must fit between the interface bands.
    bool frameBlockSet = true;
    float frameSetWidth = 0.62f;
    float frameSetMinWidth = 0.56f;
    float framePitch = 34.7f;
    float framePitchMin = 10.0f;
    float framePitchMax = 80.0f;
    float frameFieldOfView = 40.0f; // degrees, vertical: a longer lens than the finish view's
    // -- a heavier ball looks bigger: its model is scaled by 1 + ballScalePerMass * (mass - 1),
    // at most ballScaleMax and at most what keeps it within ballScaleSetShare of the set's width.
    bool scaleBallWithMass = true;
    float ballScalePerMass = 0.12f;
    float ballScaleMax = 2.2f;
    float ballScaleSetShare = 0.3f;
    // -- a failed level that reloads at once first shows the collapse reached and the collapse
    // needed for failedCollapseTime seconds.
    bool showFailedCollapse = true;
    float failedCollapseTime = 1.0f;
    // -- a contact shows its impact, graded by the pieces it freed: strength = sqrt(freed /
    // impactFullPieces), at most 1. Chips in the block's colour and puffs of dust burst from the
    // contact (up to impactChips and impactDust at full strength), and the view kicks by up to
    // impactShakeAngle degrees, fading out over impactShakeTime seconds.
    bool impactParticles = true;
    bool impactShake = true;
    float impactFullPieces = 40.0f;
    std::int32_t impactChips = 16;
    std::int32_t impactDust = 10;
    float impactShakeAngle = 0.6f;
    float impactShakeTime = 0.3f;
    // -- a preview of a coming level that would stand behind the HUD's level number or bar is hidden
    bool hidePreviewsUnderHud = true;
    // -- the shop's showroom shows the ball of the card tapped last, also a unique ball not yet
    // owned and after a video's listing (off: the ball in use, but for owned cards tapped).
    bool showroomShowsSelectedBall = true;

    static constexpr const char* FILE_NAME = "setting.json";

    // Every field of the table, read from `json`; a field that is missing, of the wrong type or
    // outside its range throws std::runtime_error naming `fileName` and the field.
    [[nodiscard]] static Setting FromJson(const nlohmann::json& json, const std::string& fileName);
    // assets/setting.json. A file that is missing or not a regular file throws, naming it.
    [[nodiscard]] static Setting Load(engine::Resources& resources);
};

} // namespace game
