#pragma once

#include <cstdint>

namespace game {

// A ball's trigger met a breakable block; the rate is that block's damage as a whole number, or 1
// when it is still 0.
class ContactSignal {
public:
    explicit ContactSignal(std::int32_t collapseRate) : _collapseRate(collapseRate) {}

    [[nodiscard]] std::int32_t GetCollapseRate() const { return _collapseRate; }

private:
    std::int32_t _collapseRate;
};

} // namespace game
