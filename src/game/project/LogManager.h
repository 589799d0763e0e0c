#pragma once

#include "engine/di/Lifecycle.h"
#include "game/project/ILogManager.h"

namespace game {

// Discards every message and exception.
class LogManager : public ILogManager {
public:
    using Interfaces = engine::Interfaces<ILogManager>;

    void Log(std::string_view) override {}
    void Log(const std::exception&) override {}
};

} // namespace game
