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
    // -- the collapse shows as it is counted
    // A piece freed by a contact leaves its place: pushed away from the contact, outward and down,
    // at min(freedPiecePushMax, freedPiecePush + freedPiecePushPerMass * mass
    // + freedPiecePushPerSpeed * the ball's speed) world units per second.
    bool pushFreedPieces = true;
    float freedPiecePush = 1.0f;
    float freedPiecePushPerMass = 0.25f;
    float freedPiecePushPerSpeed = 0.15f;
    float freedPiecePushMax = 5.0f;
    float freedPiecePushDown = 0.5f; // the downward part of the direction, the outward part being 1
    // After a contact, held pieces that no held path links to the ground are freed and counted.
    bool dropUnsupportedPieces = true;

    static constexpr const char* FILE_NAME = "setting.json";

    // The fields present in `json` replace the values above; a field of the wrong type throws
    // std::runtime_error naming `fileName` and the field.
    [[nodiscard]] static Setting FromJson(const nlohmann::json& json, const std::string& fileName);
    // assets/setting.json, or the values above when the file is missing.
    [[nodiscard]] static Setting Load(engine::Resources& resources);
};

} // namespace game
