#pragma once

namespace game {

// One receiver of the level events; the project binds three and the game calls them as a group
// (see AnalyticsManagerExtension). Each takes the 1-based level number.
class IHyperCasualAnalyticsManager {
public:
    virtual ~IHyperCasualAnalyticsManager() = default;
    virtual void SendLevelLoadedEvent(int levelName) = 0;
    virtual void SendLevelStartedEvent(int levelName) = 0;
    virtual void SendLevelFinishedEvent(int levelName) = 0;
    virtual void SendLevelFailedEvent(int levelName) = 0;
};

} // namespace game
