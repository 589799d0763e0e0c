#pragma once
// The project's physics layers, by name and by number. Layer 6 holds the pieces that still belong
// to a block, layer 7 the freed pieces, layer 8 the blocks a tap's ray may hit.

namespace utils {

struct LayerNames {
    LayerNames() = delete;

    static constexpr const char* DEFAULT = "Default";
    static constexpr const char* TRANSPARENT_FX = "TransparentFX";
    static constexpr const char* IGNORE_RAYCAST = "Ignore Raycast";
    static constexpr const char* BALL = "ball";
    static constexpr const char* WATER = "Water";
    static constexpr const char* UI = "UI";
    static constexpr const char* PASSİVE_PİECES = "passivePieces";
    static constexpr const char* ACTİVE_PİECES = "activePieces";
    static constexpr const char* BREAKABLE_OBJECT = "breakableObject";

    static constexpr int DEFAULT_INT = 0;
    static constexpr int TRANSPARENT_FX_INT = 1;
    static constexpr int IGNORE_RAYCAST_INT = 2;
    static constexpr int BALL_INT = 3;
    static constexpr int WATER_INT = 4;
    static constexpr int UI_INT = 5;
    static constexpr int PASSİVE_PİECES_INT = 6;
    static constexpr int ACTİVE_PİECES_INT = 7;
    static constexpr int BREAKABLE_OBJECT_INT = 8;
};

} // namespace utils
