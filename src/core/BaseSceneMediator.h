#pragma once
// A scene's logic: a plain object the scene's container constructs, injects and then calls
// (Initialize after the scene root, Tick every frame, Dispose at unload). Dispose kills, without
// completing, the tweens that target the mediator and cancels the delayed calls it owns (both as
// BaseSceneMediator*).

#include "engine/di/Lifecycle.h"

namespace engine {
class Engine;
class Injector;
} // namespace engine

namespace core {

class BaseSceneMediator : public engine::IInitializable,
                          public engine::ITickable,
                          public engine::IDisposable {
public:
    BaseSceneMediator() = default;
    BaseSceneMediator(const BaseSceneMediator&) = delete;
    BaseSceneMediator& operator=(const BaseSceneMediator&) = delete;

    // Takes the engine from the container. Derived mediators with needs of their own define
    // Inject and call this first.
    void Inject(engine::Injector& in);

    void Initialize() override {}
    void Tick() override {}
    void Dispose() override;

protected:
    [[nodiscard]] engine::Engine& GetEngine() const;

private:
    engine::Engine* _engine = nullptr;
};

} // namespace core
