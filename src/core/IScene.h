#pragma once

#include "engine/di/Lifecycle.h"

namespace core {

class PopupController;

// A scene root as its views see it: the container's three roles and the scene's popup queue.
class IScene : public engine::IInitializable, public engine::ITickable, public engine::IDisposable {
public:
    // The scene's popup controller; it exists from the scene's Initialize on (throws before).
    [[nodiscard]] virtual PopupController& GetPopupController() const = 0;
};

} // namespace core
