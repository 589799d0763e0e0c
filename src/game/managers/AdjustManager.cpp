/*
 * Sends attribution tokens by walking a small state machine kept as a table. SendLevelLoadedEvent
 * looks for the row that matches both the loaded level and _adjustState, sends the token that row
 * points to and moves the state on. Inject must have run first, since both pointers are used
 * unchecked.
 */
#include "game/managers/AdjustManager.h"

#include <array>

#include "engine/di/Container.h"
#include "engine/services/AttributionService.h"

namespace game {

namespace {

struct Milestone {
    int level;
    AdjustState from;
    AdjustState to;
    std::string AdjustSettings::*token;
};

// Each row's `to` is the next row's `from`; a break in that chain would make the later rows
// unreachable.
const std::array<Milestone, 5> MILESTONES{{
    {10, AdjustState::START, AdjustState::FIRST_SEND, &AdjustSettings::Level10},
    {20, AdjustState::FIRST_SEND, AdjustState::SECOND_SEND, &AdjustSettings::Level20},
    {30, AdjustState::SECOND_SEND, AdjustState::THIRD_SEND, &AdjustSettings::Level30},
    {40, AdjustState::THIRD_SEND, AdjustState::FOURTH_SEND, &AdjustSettings::Level40},
    {50, AdjustState::FOURTH_SEND, AdjustState::FIFTH_SEND, &AdjustSettings::Level50},
}};

} // namespace

void AdjustManager::Inject(engine::Injector& in) {
    _attribution = &in.Resolve<engine::AttributionService>();
    _settings = &in.Resolve<AdjustSettings>();
}

void AdjustManager::SendLevelLoadedEvent(int levelName) {
    for (const Milestone& milestone : MILESTONES) {
        // Loading level 10 in START sends Level10 and gives FIRST_SEND, so a second load of 10
        // matches nothing.
        if (milestone.level == levelName && milestone.from == _adjustState) {
            _attribution->TrackEvent(engine::AttributionEvent{_settings->*milestone.token});
            _adjustState = milestone.to;
            return;
        }
    }
}

} // namespace game
