#pragma once
// The level events sent to a group of receivers, each in list order (the project's three:
// analytics, attribution, app events).

#include <vector>

#include "game/managers/IHyperCasualAnalyticsManager.h"

namespace game {

using AnalyticsManagers = std::vector<IHyperCasualAnalyticsManager*>;

void SendLevelLoadedEvent(const AnalyticsManagers& managers, int levelName);
void SendLevelStartedEvent(const AnalyticsManagers& managers, int levelName);
void SendLevelFinishedEvent(const AnalyticsManagers& managers, int levelName);
void SendLevelFailedEvent(const AnalyticsManagers& managers, int levelName);

} // namespace game
