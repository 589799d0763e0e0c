// Feeds arbitrary remote-configuration files to the service and the game's reader of its values:
// any file gives usable values: at least three prices, at least one interval, and the intervals
// and the count within their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "engine/services/RemoteConfigService.h"
#include "game/managers/RemoteConfigManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::ostringstream warnings;
    const engine::RemoteConfigService service =
        engine::RemoteConfigService::FromText(text, "fuzz.json", warnings);
    game::RemoteConfigManager manager;
    manager.SetService(&service);
    int called = 0;
    manager.Initialize([&called] { ++called; });
    using game::RemoteConfigManager;
    const auto& prices = manager.GetPriceMultList();
    if (called != 1 || manager.GetTimerList().empty() || prices.size() < RemoteConfigManager::PRICE_COUNT) {
        std::abort();
    }
    for (const float seconds : manager.GetTimerList()) {
        if (!(seconds >= 0.0f && seconds <= static_cast<float>(RemoteConfigManager::MAX_INTERVAL))) {
            std::abort();
        }
    }
    const int count = manager.GetExtraBallLevelCount();
    if (count < 0 || count > RemoteConfigManager::MAX_EXTRA_BALL_LEVEL_COUNT) {
        std::abort();
    }
    return 0;
}
