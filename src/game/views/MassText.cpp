/*
 * Formats the mass from the progress record into a label, with or without a punch. Both public
 * calls end in WriteMass, which needs the record to be set first.
 */
#include "game/views/MassText.h"

#include <sstream>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/save/FallObjectInitialState.h"
#include "game/views/CounterPunch.h"

namespace game {

void MassText::Inject(engine::Injector& in) {
    _fallObjectInitialState = &in.Resolve<FallObjectInitialState>();
}

void MassText::InitializeMass() {
    WriteMass();
}

void MassText::UpdateMass() {
    // The label may live on another object, so the punch takes its transform, while the tween is
    // tagged with this component.
    if (text != nullptr) {
        PunchCounter(GetEngine().GetTweens(), text->GetTransform(), PUNCH)
            .SetTarget(static_cast<const void*>(this));
    }
    WriteMass();
}

void MassText::WriteMass() {
    if (text == nullptr) {
        return;
    }
    // The stream's default float form: 3 reads "3", 2.5 reads "2.5".
    std::ostringstream out;
    out << _fallObjectInitialState->fakeMass << SUFFIX;
    text->SetText(out.str());
}

} // namespace game
