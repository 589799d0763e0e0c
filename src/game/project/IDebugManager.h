#pragma once

#include "game/project/DebugOptions.h"

namespace game {

class IDebugManager {
public:
    virtual ~IDebugManager() = default;
    [[nodiscard]] virtual DebugOptions& GetDebugOptions() = 0;
    virtual void UpdateValues() = 0;
};

} // namespace game
