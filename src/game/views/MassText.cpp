#include "game/views/MassText.h"

#include <sstream>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/save/FallObjectInitialState.h"

namespace game {

namespace {

constexpr glm::vec3 PUNCH_SIZE{1.1f, 1.1f, 0.0f};
constexpr float PUNCH_DURATION = 0.25f;
constexpr int PUNCH_VIBRATIONS = 10;
constexpr float PUNCH_ELASTICITY = 1.0f;

} // namespace

void MassText::Inject(engine::Injector& in) {
    _fallObjectInitialState = &in.Resolve<FallObjectInitialState>();
}

void MassText::InitializeMass() {
    WriteMass();
}

void MassText::UpdateMass() {
    auto& tweens = GetEngine().GetTweens();
    tweens.KillById(PUNCH, true);
    if (text != nullptr) {
        tweens
            .PunchScale(text->GetTransform(), PUNCH_SIZE, PUNCH_DURATION, PUNCH_VIBRATIONS, PUNCH_ELASTICITY)
            .SetId(PUNCH)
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
