/*
 * Forwards actions to the queue of the container's engine; Inject must run before Enqueue, which
 * uses the pointer unchecked.
 */
#include "game/project/ThreadManager.h"

#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"
#include "engine/di/Container.h"

namespace game {

void ThreadManager::Inject(engine::Injector& in) {
    _queue = &in.GetContainer().GetEngine()->GetMainThreadQueue();
}

void ThreadManager::Enqueue(std::function<void()> action) {
    _queue->Enqueue(std::move(action));
}

} // namespace game
