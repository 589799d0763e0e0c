#pragma once
// The UI canvas system: keeps the canvases, finds what a press lands on, turns press and release
// into clicks, lays out sliders and safe areas, and walks what is shown for the painter. Hit
// testing and clicks are the same headless and windowed; only drawing needs a window.
//
// A press goes to the topmost raycast-target graphic under the finger (top canvas first, then the
// last drawn element). The nearest Selectable at or above that graphic gets the press; a click
// needs the release over the same Selectable. A press on no raycast target goes to the game.

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/EngineSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasContent.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Event.h"

namespace engine {

class Engine;
class Button;
class Canvas;
class Graphic;
class Selectable;
class Font;

class UiSystem : public EngineSystem, public PointerHandler {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Every button's click, just before the button's own listeners: the one place for what all
    // buttons share (the click sound), so that no caller has to add it.
    Event<Button&> onButtonClick;

    // -- canvases (Canvas registers itself when it wakes and leaves when destroyed)
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Root canvases now shown, in drawing order (bottom first).
    [[nodiscard]] std::vector<Canvas*> GetShownRootCanvases() const;

    // -- hit testing, in screen pixels (origin bottom-left)
    [[nodiscard]] Graphic* Raycast(glm::vec2 screenPoint) const;
    [[nodiscard]] bool IsPointerOverUi(glm::vec2 screenPoint) const {
        return Raycast(screenPoint) != nullptr;
    }
    // The Selectable a press at this point would reach, or null.
    [[nodiscard]] Selectable* FindPressTarget(glm::vec2 screenPoint) const;

    // -- PointerHandler (called by Input)
    bool OnPointerDown(const Finger& finger) override;
    void OnPointerMove(const Finger& finger) override;
    void OnPointerUp(const Finger& finger) override;
    // A Selectable going away drops the presses it holds.
    void Forget(const Selectable& selectable);

    [[nodiscard]] const Font& GetFont() const;

    // -- drawing: what one root canvas shows, in drawing order, with its mask areas
    [[nodiscard]] CanvasContent CollectCanvas(const Canvas& root) const;

private:
    struct Press {
        int fingerIndex = 0;
        Selectable* target = nullptr;
    };

    Selectable* ResolveTarget(const Graphic& graphic) const;
    [[nodiscard]] Engine& GetEngine() const { return *_engine; }

    Engine* _engine;
    std::vector<Canvas*> _canvases;
    std::vector<Press> _presses;
    long _nextSerial = 0;
    mutable std::unique_ptr<Font> _font; // baked on first use
};

} // namespace engine
