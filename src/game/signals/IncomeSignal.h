#pragma once

namespace game {

// The income upgrade was paid for or granted.
struct IncomeSignal {};

} // namespace game
