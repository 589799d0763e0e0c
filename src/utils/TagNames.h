#pragma once
// The project's object tags. The gathering sphere of a ball carries ACTİVATOR.

namespace utils {

struct TagNames {
    TagNames() = delete;

    static constexpr const char* UNTAGGED = "Untagged";
    static constexpr const char* RESPAWN = "Respawn";
    static constexpr const char* FİNİSH = "Finish";
    static constexpr const char* EDİTOR_ONLY = "EditorOnly";
    static constexpr const char* MAİN_CAMERA = "MainCamera";
    static constexpr const char* PLAYER = "Player";
    static constexpr const char* GAME_CONTROLLER = "GameController";
    static constexpr const char* BALL = "ball";
    static constexpr const char* PİECE = "piece";
    static constexpr const char* ACTİVATOR = "activator";
};

} // namespace utils
