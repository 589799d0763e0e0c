#pragma once

#include "engine/di/Lifecycle.h"
#include "game/managers/AdjustSettings.h"
#include "game/managers/AdjustState.h"
#include "game/managers/IHyperCasualAnalyticsManager.h"

namespace engine {
class AttributionService;
class Injector;
} // namespace engine

namespace game {

// Attribution milestones: loading level 10, 20, 30, 40 and 50 sends that milestone's token, each
// at most once per run and only after the one before it in the same run (the state is not
// stored). The other level events send nothing.
class AdjustManager : public IHyperCasualAnalyticsManager, public engine::IInitializable {
public:
    using Interfaces = engine::Interfaces<IHyperCasualAnalyticsManager>;

    void Inject(engine::Injector& in);
    void Initialize() override {} // the local service needs no set-up

    void SendLevelLoadedEvent(int levelName) override;
    void SendLevelStartedEvent(int) override {}
    void SendLevelFinishedEvent(int) override {}
    void SendLevelFailedEvent(int) override {}

    [[nodiscard]] AdjustState GetState() const { return _adjustState; }

private:
    engine::AttributionService* _attribution = nullptr;
    const AdjustSettings* _settings = nullptr;
    AdjustState _adjustState = AdjustState::START;
};

} // namespace game
