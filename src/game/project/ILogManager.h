#pragma once

#include <exception>
#include <string_view>

namespace game {

// A log sink. The game's own log discards everything it is given.
class ILogManager {
public:
    virtual ~ILogManager() = default;
    virtual void Log(std::string_view message) = 0;
    virtual void Log(const std::exception& exception) = 0;
};

} // namespace game
