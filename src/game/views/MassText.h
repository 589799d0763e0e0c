#pragma once
// The ball's mass label ("3 lbs"), read from the progress record. UpdateMass punches the label
// so that an upgrade is seen.

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

class FallObjectInitialState;

class MassText : public engine::Component {
public:
    static constexpr const char* PUNCH = "punchMassText";
    static constexpr const char* SUFFIX = " lbs";

    // Scene data: the label written (on this object or another).
    engine::Text* text = nullptr;

    // Takes the scene's progress record.
    void Inject(engine::Injector& in) override;
    // Tests and builders may give the record directly.
    void SetFallObjectInitialState(FallObjectInitialState& state) { _fallObjectInitialState = &state; }

    // Writes the record's mass followed by " lbs".
    void InitializeMass();
    // Completes a running punch, punches the label again and writes the mass.
    void UpdateMass();

private:
    void WriteMass();

    FallObjectInitialState* _fallObjectInitialState = nullptr;
};

} // namespace game
