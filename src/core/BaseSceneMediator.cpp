/*
 * Keeps the engine found at injection, for derived mediators and for the clean-up in Dispose,
 * which goes by this object's address.
 */
#include "core/BaseSceneMediator.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Timers.h"
#include "engine/di/Container.h"
#include "engine/tween/TweenManager.h"

namespace core {

void BaseSceneMediator::Inject(engine::Injector& in) {
    _engine = in.GetContainer().GetEngine();
}

void BaseSceneMediator::Dispose() {
    // Without an engine Dispose does nothing, whereas GetEngine throws, so disposing a mediator
    // that was never injected is allowed.
    if (_engine != nullptr) {
        _engine->GetTweens().KillByTarget(static_cast<const void*>(this));
        _engine->GetTimers().CancelByOwner(static_cast<const void*>(this));
    }
}

engine::Engine& BaseSceneMediator::GetEngine() const {
    if (_engine == nullptr) {
        throw std::logic_error("BaseSceneMediator: not injected (a derived Inject must call the base one)");
    }
    return *_engine;
}

} // namespace core
