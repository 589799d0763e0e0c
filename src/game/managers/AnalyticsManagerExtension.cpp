/*
 * Passes one level event to each receiver in turn, with the same level number.
 */
#include "game/managers/AnalyticsManagerExtension.h"

namespace game {

// An empty list sends nothing. Entries must not be null, and a receiver that throws keeps the
// event from those after it; the same holds for the functions below.
void SendLevelLoadedEvent(const AnalyticsManagers& managers, int levelName) {
    for (auto* manager : managers) {
        manager->SendLevelLoadedEvent(levelName);
    }
}

void SendLevelStartedEvent(const AnalyticsManagers& managers, int levelName) {
    for (auto* manager : managers) {
        manager->SendLevelStartedEvent(levelName);
    }
}

void SendLevelFinishedEvent(const AnalyticsManagers& managers, int levelName) {
    for (auto* manager : managers) {
        manager->SendLevelFinishedEvent(levelName);
    }
}

void SendLevelFailedEvent(const AnalyticsManagers& managers, int levelName) {
    for (auto* manager : managers) {
        manager->SendLevelFailedEvent(levelName);
    }
}

} // namespace game
