#pragma once

#include "engine/di/Lifecycle.h"
#include "game/project/IThreadManager.h"

namespace engine {
class Injector;
class MainThreadQueue;
} // namespace engine

namespace game {

// Hands actions to the engine's main-thread queue, which drains once per frame.
class ThreadManager : public IThreadManager {
public:
    using Interfaces = engine::Interfaces<IThreadManager>;

    void Inject(engine::Injector& in);
    void Enqueue(std::function<void()> action) override;

private:
    engine::MainThreadQueue* _queue = nullptr;
};

} // namespace game
