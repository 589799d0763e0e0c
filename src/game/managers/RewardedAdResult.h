#pragma once
// How a rewarded video ended. Every feature pays out only on Finished.

namespace game {

enum class RewardedAdResult { Failed = 0, Skipped = 1, Finished = 2 };

} // namespace game
