#pragma once
// A button: a click (press and release on it, while interactable) is announced on the UI system's
// onButtonClick, then runs its listeners in the order they were added.

#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/util/Event.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;

    // Adds a listener that lives as long as the button: for handlers on objects of the button's own
    // tree, which go with it. A listener that may outlive the button subscribes to onClick instead.
    void AddListener(std::function<void()> listener) {
        _listeners.push_back(onClick.Subscribe(std::move(listener)));
    }

    // Runs the listeners as a click would, when interactable (for keyboard shortcuts and tools).
    void Click();

protected:
    void OnPointerUp(const PointerEvent& event, bool inside) override;

private:
    std::vector<Subscription> _listeners;
};

} // namespace engine
