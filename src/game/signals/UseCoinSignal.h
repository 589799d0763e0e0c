#pragma once

#include <cstdint>

namespace game {

// An upgrade or a shop ball is bought; the point is its price, taken from the balance.
class UseCoinSignal {
public:
    explicit UseCoinSignal(std::int32_t point) : _point(point) {}

    [[nodiscard]] std::int32_t GetPoint() const { return _point; }

private:
    std::int32_t _point;
};

} // namespace game
