#include "game/project/ConfigManager.h"

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"

namespace game {

void ConfigManager::Inject(engine::Injector& in) {
    engine::Engine& engine = *in.GetContainer().GetEngine();
    engine.GetTime().targetFrameRate = TARGET_FRAME_RATE;
    if (auto* input = engine.GetSystem<engine::Input>()) {
        input->SetMultiTouchEnabled(false);
    }
    engine::TweenOptions options;
    options.safeMode = false;
    engine.GetTweens().Init(options);
}

} // namespace game
