#pragma once
// What the autoplay player does with the tutorial: it follows it as a player would. The tap-to-drop
// step needs nothing of its own (the player's taps on the block are the taps it asks for); during
// the upgrade steps it taps the one tutorial button shown, mass, then speed, then income, and drops
// nothing until they are done. The coins those presses paid count as spent before the first drop.

#include <cstdint>

namespace game {

class AutoPlayer;
class GameScene;

class AutoPlayTutorial {
public:
    // One frame; true while an upgrade step is open, so the player does nothing else then.
    bool Update(AutoPlayer& player, GameScene& scene, double now);
    // Coins the tutorial's upgrade presses paid in this level.
    [[nodiscard]] std::int32_t GetCoinsSpent() const { return _coinsSpent; }

private:
    bool _following = false;
    std::int32_t _balanceBefore = 0;
    std::int32_t _coinsSpent = 0;
};

} // namespace game
