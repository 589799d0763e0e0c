/*
 * Passes each level event straight to the analytics service, which Inject must have set first.
 */
#include "game/managers/AnalyticsManager.h"

#include "engine/di/Container.h"
#include "engine/services/AnalyticsService.h"

namespace game {

void AnalyticsManager::Inject(engine::Injector& in) {
    _analytics = &in.Resolve<engine::AnalyticsService>();
}

// Makes the same call as SendLevelStartedEvent, so a caller that sends both for one level reports
// two starts.
void AnalyticsManager::SendLevelLoadedEvent(int levelName) {
    _analytics->LevelStarted(levelName);
}
void AnalyticsManager::SendLevelStartedEvent(int levelName) {
    _analytics->LevelStarted(levelName);
}
void AnalyticsManager::SendLevelFinishedEvent(int levelName) {
    _analytics->LevelCompleted(levelName);
}
void AnalyticsManager::SendLevelFailedEvent(int levelName) {
    _analytics->LevelFailed(levelName);
}

} // namespace game
