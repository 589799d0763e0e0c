#pragma once
// The game scene's remote switches and numbers: the interstitial intervals, the upgrade price
// steps, whether a failed level opens the end-of-level popup, and every how many failed levels in
// a row the last-chance ball is offered. Initialize reads them from the remote-configuration
// service (the built-in defaults for keys it lacks); a value it cannot read falls back to that
// key's defaults with one line on the service's error stream, so the lists are always usable:
// at least three prices and at least one interval. The values are read once when the component
// wakes, so that they hold from the scene's start for every reader; Initialize reads them again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class RemoteConfigService;
}

namespace game {

class RemoteConfigManager : public engine::Component {
public:
    static constexpr const char* INTERSTITIAL_KEY = "interstitial";
    static constexpr const char* PRICES_KEY = "prices";
    static constexpr const char* END_GAME_POPUP_KEY = "end_game_popup";
    static constexpr const char* EXTRA_BALL_LEVEL_COUNT_KEY = "extra_ball_level_count";
    static constexpr const char* INTERSTITIAL_DEFAULT = "{\"timers\":\"50,100,200\"}";
    static constexpr const char* PRICES_DEFAULT = "{\"prices\":\"50,50,50\"}";
    static constexpr bool END_GAME_POPUP_DEFAULT = false;
    static constexpr int EXTRA_BALL_LEVEL_COUNT_DEFAULT = 3;
    static constexpr std::size_t PRICE_COUNT = 3; // mass, speed, income
    // Ranges of the intervals and the count; a value outside falls back like an unreadable one (a
    // negative interval or count means nothing). Price steps of any size are the market's to keep
    // in range: it holds every price from 0 to the largest balance.
    static constexpr std::int32_t MAX_INTERVAL = 86400; // seconds: a day
    static constexpr std::int32_t MAX_EXTRA_BALL_LEVEL_COUNT = 1000;

    // Takes the project's remote-configuration service; without one every key has its default.
    void Inject(engine::Injector& in) override;
    void SetService(const engine::RemoteConfigService* service) { _service = service; }

    // Reads all four values, then calls `onInitialize` once before returning.
    void Initialize(const std::function<void()>& onInitialize);

    [[nodiscard]] const std::vector<float>& GetTimerList() const { return _timers; }
    [[nodiscard]] const std::vector<std::int32_t>& GetPriceMultList() const { return _priceMultList; }
    [[nodiscard]] bool CanShowEndGamePopup() const { return _canShowEndGamePopup; }
    [[nodiscard]] int GetExtraBallLevelCount() const { return _showExtraBallUIEveryFailCount; }

    // The comma-separated whole numbers in member `member` of the JSON object `text`, or nothing
    // when the text is not such an object or a piece is not a whole number (blanks around a piece
    // and a leading sign are accepted; an empty piece is not).
    [[nodiscard]] static std::optional<std::vector<std::int32_t>> ParseNumberList(std::string_view text,
                                                                                  std::string_view member);

protected:
    void Awake() override;

private:
    void Read();

    std::vector<float> _timers;
    std::vector<std::int32_t> _priceMultList{50, 50, 50};
    bool _canShowEndGamePopup = false;
    std::int32_t _showExtraBallUIEveryFailCount = 0;
    const engine::RemoteConfigService* _service = nullptr;
};

} // namespace game
