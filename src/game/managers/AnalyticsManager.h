#pragma once

#include "engine/di/Lifecycle.h"
#include "game/managers/IHyperCasualAnalyticsManager.h"

namespace engine {
class AnalyticsService;
class Injector;
} // namespace engine

namespace game {

// Level events to the analytics service. A loaded level counts as started there.
class AnalyticsManager : public IHyperCasualAnalyticsManager {
public:
    using Interfaces = engine::Interfaces<IHyperCasualAnalyticsManager>;

    void Inject(engine::Injector& in);

    void SendLevelLoadedEvent(int levelName) override;
    void SendLevelStartedEvent(int levelName) override;
    void SendLevelFinishedEvent(int levelName) override;
    void SendLevelFailedEvent(int levelName) override;

private:
    engine::AnalyticsService* _analytics = nullptr;
};

} // namespace game
