#pragma once

#include <memory>

#include "engine/di/Lifecycle.h"
#include "game/managers/IHyperCasualAnalyticsManager.h"

namespace engine {
class AppEventsService;
class Injector;
} // namespace engine

namespace game {

// Level events as app events of the social network: "Load-Level-7", "Start-Level-7",
// "Finish-Level-7", "Fail-Level-7". Until the service reports its set-up done, events are
// dropped, not queued.
class FacebookAnalyticsManager : public IHyperCasualAnalyticsManager, public engine::IInitializable {
public:
    using Interfaces = engine::Interfaces<IHyperCasualAnalyticsManager>;

    void Inject(engine::Injector& in);
    // Starts the service's set-up; the flag turns on when the service reports back.
    void Initialize() override;

    void SendLevelLoadedEvent(int levelName) override;
    void SendLevelStartedEvent(int levelName) override;
    void SendLevelFinishedEvent(int levelName) override;
    void SendLevelFailedEvent(int levelName) override;

    [[nodiscard]] bool IsInitialized() const { return *_isInitialized; }

private:
    void Send(const char* prefix, int levelName);

    engine::AppEventsService* _appEvents = nullptr;
    // Shared with the set-up callback, which may be called after this manager is gone.
    std::shared_ptr<bool> _isInitialized = std::make_shared<bool>(false);
};

} // namespace game
