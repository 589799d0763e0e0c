#pragma once
// The game's enumerations shared by designer data and code.

namespace utils {

struct EnumHolder {
    EnumHolder() = delete;

    // Indexes the blocks' material arrays; a level record stores it as a number.
    enum class BreakableObjectMaterialType {
        Stone = 0,
        Marble = 1,
        Iron = 2,
        Bronze = 3,
        Gold = 4,
        Platinum = 5
    };

    // Keys the game's camera switcher.
    enum class CameraType { StartCamera = 0, FinishCamera = 1 };

    // Declared for designer data only.
    enum class BallType {
        Default = 0,
        WhippingTop = 1,
        Mace = 2,
        Dice = 3,
        Chainball = 4,
        Weight = 5,
        Bomb = 6
    };
};

} // namespace utils
