#pragma once

#include "engine/di/Container.h"

namespace game {

// Binds the three level-event receivers, in the order the game calls them: AnalyticsManager,
// AdjustManager, FacebookAnalyticsManager; one cached instance each, made at once. Needs the
// engine's analytics, attribution and app-events services and AdjustSettings in the container.
class AnalyticsManagerInstaller : public engine::Installer {
public:
    void InstallBindings() override;
};

} // namespace game
