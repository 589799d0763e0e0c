#pragma once

#include <cstdint>

namespace game {

// The level ended with enough of its blocks collapsed. The point is the level's coin reward, the collapse
// rate its collapse percentage.
class LevelFinishedSignal {
public:
    LevelFinishedSignal(std::int32_t point, std::int32_t collapseRate)
        : _point(point), _collapseRate(collapseRate) {}

    [[nodiscard]] std::int32_t GetPoint() const { return _point; }
    [[nodiscard]] std::int32_t GetCollapseRate() const { return _collapseRate; }

private:
    std::int32_t _point;
    std::int32_t _collapseRate;
};

} // namespace game
