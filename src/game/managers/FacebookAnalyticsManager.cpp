/*
 * Builds each event name from a fixed prefix and the level number and logs it through the service
 * that Inject resolves. Inject must come before Initialize, which uses that pointer unchecked.
 */
#include "game/managers/FacebookAnalyticsManager.h"

#include <string>

#include "engine/di/Container.h"
#include "engine/services/AppEventsService.h"

namespace game {

void FacebookAnalyticsManager::Inject(engine::Injector& in) {
    _appEvents = &in.Resolve<engine::AppEventsService>();
}

void FacebookAnalyticsManager::Initialize() {
    // The callback captures a weak reference to the flag instead of `this`: once the manager is
    // destroyed, lock() yields null and nothing is written.
    std::weak_ptr<bool> flag = _isInitialized;
    engine::AppEventsService* service = _appEvents;
    _appEvents->Init([flag, service] {
        if (const auto isInitialized = flag.lock()) {
            *isInitialized = service->IsInitialized();
        }
    });
}

void FacebookAnalyticsManager::SendLevelLoadedEvent(int levelName) {
    Send("Load-Level-", levelName);
}
void FacebookAnalyticsManager::SendLevelStartedEvent(int levelName) {
    Send("Start-Level-", levelName);
}
void FacebookAnalyticsManager::SendLevelFinishedEvent(int levelName) {
    Send("Finish-Level-", levelName);
}
void FacebookAnalyticsManager::SendLevelFailedEvent(int levelName) {
    Send("Fail-Level-", levelName);
}

void FacebookAnalyticsManager::Send(const char* prefix, int levelName) {
    if (!*_isInitialized) {
        return;
    }
    _appEvents->LogAppEvent(prefix + std::to_string(levelName));
}

} // namespace game
