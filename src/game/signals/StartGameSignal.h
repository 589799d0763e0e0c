#pragma once

namespace game {

class FallObjectInitialState;

// The player tapped the play area outside the upgrade buttons; the first such tap starts the
// level. Carries the scene's progress state, which outlives the signal.
class StartGameSignal {
public:
    explicit StartGameSignal(FallObjectInitialState& fallObjectInitialState)
        : _fallObjectInitialState(&fallObjectInitialState) {}

    [[nodiscard]] FallObjectInitialState& GetFallObjectInitialState() const {
        return *_fallObjectInitialState;
    }

private:
    FallObjectInitialState* _fallObjectInitialState;
};

} // namespace game
