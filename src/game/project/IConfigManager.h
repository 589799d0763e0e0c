#pragma once

namespace game {

// The start-up configuration; it has no operations, its work is done when it is made.
class IConfigManager {
public:
    virtual ~IConfigManager() = default;
};

} // namespace game
