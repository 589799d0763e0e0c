#pragma once

namespace game {

class FallObjectInitialState;

// The mass upgrade was paid for or granted. Carries the scene's progress state.
class UpgradeMassSignal {
public:
    explicit UpgradeMassSignal(FallObjectInitialState& fallObjectInitialState)
        : _fallObjectInitialState(&fallObjectInitialState) {}

    [[nodiscard]] FallObjectInitialState& GetFallObjectInitialState() const {
        return *_fallObjectInitialState;
    }

private:
    FallObjectInitialState* _fallObjectInitialState;
};

} // namespace game
