#pragma once
// The panel that asks once to rate the game. Yes hides it and runs the action given to Show;
// no only hides it. The once-only rule is the caller's stored flag, not the panel's.

#include <functional>

#include "engine/util/Event.h"

#include "engine/scene/Component.h"

namespace engine {
class Button;
}

namespace game {

class RateUsView : public engine::Component {
public:
    // Scene data.
    void SetYesButton(engine::Button& button) { _yesButton = &button; }
    void SetNoButton(engine::Button& button) { _noButton = &button; }

    // Activates the panel's object; the yes button then hides it and calls `action`, once: a
    // later Show replaces an action not yet taken.
    void Show(std::function<void()> action);

protected:
    void Start() override;

private:
    engine::Button* _yesButton = nullptr;
    engine::Button* _noButton = nullptr;
    engine::Subscription _yesListener;
};

} // namespace game
