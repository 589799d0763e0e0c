/*
 * Turns four remote values into checked settings. Read does the work for both Awake and
 * Initialize: it fetches the raw values, parses the two lists from JSON text, checks ranges and
 * sizes, and replaces each rejected value with its own default, so one bad key does not disturb
 * the others. The list defaults go through the same parser as remote text, and their results are
 * used unchecked, so an edited default must stay parseable.
 */
#include "game/managers/RemoteConfigManager.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/di/Container.h"
#include "engine/services/RemoteConfigService.h"

namespace game {

namespace {

constexpr std::string_view BLANKS = " \t\r\n";

// Converts one list piece, or yields nothing: " +50 " gives 50, while "5x", "1.5", a blank piece
// and a number too large for 32 bits are refused.
std::optional<std::int32_t> ParsePiece(std::string_view piece) {
    const auto first = piece.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    piece = piece.substr(first, piece.find_last_not_of(BLANKS) - first + 1);
    // from_chars does not accept a plus sign, so it is removed by hand. The check for a following
    // minus keeps "+-5" from being read as -5.
    if (piece.front() == '+') {
        piece.remove_prefix(1);
        if (piece.empty() || piece.front() == '-') {
            return std::nullopt;
        }
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size()) {
        return std::nullopt;
    }
    return value;
}

bool AllWithin(const std::vector<std::int32_t>& numbers, std::int32_t maximum) {
    return std::all_of(numbers.begin(), numbers.end(),
                       [maximum](std::int32_t n) { return n >= 0 && n <= maximum; });
}

} // namespace

void RemoteConfigManager::Inject(engine::Injector& in) {
    _service = in.TryResolve<engine::RemoteConfigService>();
}

std::optional<std::vector<std::int32_t>> RemoteConfigManager::ParseNumberList(std::string_view text,
                                                                              std::string_view member) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check turns into an empty result.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    const auto it = parsed.find(member);
    if (it == parsed.end() || !it->is_string()) {
        return std::nullopt;
    }
    const std::string& list = it->get_ref<const std::string&>();
    std::vector<std::int32_t> numbers;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        // At the last piece comma is npos, and the oversized count is cut to the end of the text
        // by substr. A trailing comma, as in "50,", leaves an empty last piece, so the whole list
        // is refused.
        const auto piece = ParsePiece(std::string_view(list).substr(start, comma - start));
        if (!piece) {
            return std::nullopt;
        }
        numbers.push_back(*piece);
        if (comma == std::string::npos) {
            return numbers;
        }
        start = comma + 1;
    }
}

void RemoteConfigManager::Awake() {
    Read();
}

void RemoteConfigManager::Initialize(const std::function<void()>& onInitialize) {
    Read();
    if (onInitialize) {
        onInitialize();
    }
}

void RemoteConfigManager::Read() {
    const engine::RemoteConfigService fallback; // answers every key with its default
    const engine::RemoteConfigService& service = _service != nullptr ? *_service : fallback;

    const std::string interstitial = service.GetString(INTERSTITIAL_KEY, INTERSTITIAL_DEFAULT);
    const std::string prices = service.GetString(PRICES_KEY, PRICES_DEFAULT);
    _canShowEndGamePopup = service.GetBool(END_GAME_POPUP_KEY, END_GAME_POPUP_DEFAULT);
    _showExtraBallUIEveryFailCount =
        service.GetInt(EXTRA_BALL_LEVEL_COUNT_KEY, EXTRA_BALL_LEVEL_COUNT_DEFAULT);

    if (_showExtraBallUIEveryFailCount < 0 || _showExtraBallUIEveryFailCount > MAX_EXTRA_BALL_LEVEL_COUNT) {
        service.Warn(EXTRA_BALL_LEVEL_COUNT_KEY,
                     "is outside 0 to " + std::to_string(MAX_EXTRA_BALL_LEVEL_COUNT));
        _showExtraBallUIEveryFailCount = EXTRA_BALL_LEVEL_COUNT_DEFAULT;
    }

    auto timers = ParseNumberList(interstitial, "timers");
    // The branches are exclusive, so a bad list produces one warning: either its numbers are out
    // of range or it could not be parsed.
    if (timers && !AllWithin(*timers, MAX_INTERVAL)) {
        service.Warn(INTERSTITIAL_KEY,
                     "lists an interval outside 0 to " + std::to_string(MAX_INTERVAL) + " seconds");
        timers.reset();
    } else if (!timers) {
        service.Warn(INTERSTITIAL_KEY, "is not an object whose \"timers\" text lists whole numbers");
    }
    if (!timers) {
        timers = ParseNumberList(INTERSTITIAL_DEFAULT, "timers");
    }
    auto priceList = ParseNumberList(prices, "prices");
    // Extra prices are kept, and no range is checked here.
    if (priceList && priceList->size() < PRICE_COUNT) {
        service.Warn(PRICES_KEY, "lists fewer than three prices");
        priceList.reset();
    } else if (!priceList) {
        service.Warn(PRICES_KEY, "is not an object whose \"prices\" text lists whole numbers");
    }
    if (!priceList) {
        priceList = ParseNumberList(PRICES_DEFAULT, "prices");
    }

    // The vector is refilled in place, so a reference from GetTimerList sees the new values, but
    // iterators into it do not survive a second read. Whole seconds up to 86400 convert to float
    // exactly.
    _timers.clear();
    for (const std::int32_t seconds : *timers) {
        _timers.push_back(static_cast<float>(seconds));
    }
    _priceMultList = std::move(*priceList);
}

} // namespace game
