#pragma once
// A button: a click (press and release on it, while interactable) runs its listeners in the order
// they were added.

#include "engine/ui/Selectable.h"
#include "engine/util/Event.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;

    // Runs the listeners as a click would, when interactable (for keyboard shortcuts and tools).
    void Click();

protected:
    void OnPointerUp(const PointerEvent& event, bool inside) override;
};

} // namespace engine
