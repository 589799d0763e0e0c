/*
 * Registers the three receivers under their interfaces. A new receiver needs a line here, placed
 * where it should come in the calling order.
 */
#include "game/managers/AnalyticsManagerInstaller.h"

#include "game/managers/AdjustManager.h"
#include "game/managers/AnalyticsManager.h"
#include "game/managers/FacebookAnalyticsManager.h"

namespace game {

void AnalyticsManagerInstaller::InstallBindings() {
    auto& container = GetContainer();
    container.BindInterfacesTo<AnalyticsManager>().AsCached().NonLazy();
    container.BindInterfacesTo<AdjustManager>().AsCached().NonLazy();
    container.BindInterfacesTo<FacebookAnalyticsManager>().AsCached().NonLazy();
}

} // namespace game
