#pragma once

namespace game {

// A won level's skin-piece animation ended; open the end-of-level popup with the skin bar moving
// to SkinProgress (0 to 1).
class OpenLevelFinishedPopUpViewSignal {
public:
    OpenLevelFinishedPopUpViewSignal() = default;
    explicit OpenLevelFinishedPopUpViewSignal(float skinProgress) : SkinProgress(skinProgress) {}

    float SkinProgress = 0.0f;
};

} // namespace game
