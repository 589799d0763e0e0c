#pragma once

#include <cstdint>

namespace game {

// The course of one level as the game scene's mediator runs it.
class ILevelController {
public:
    virtual ~ILevelController() = default;
    virtual void OnLevelLoaded() = 0;
    virtual void OnLevelStart() = 0;
    // `point` is the level's coin reward, `collapseRate` its collapse percentage.
    virtual void OnLevelSucceed(std::int32_t point, std::int32_t collapseRate) = 0;
    virtual void OnLevelFail(std::int32_t point, std::int32_t collapseRate) = 0;
};

} // namespace game
