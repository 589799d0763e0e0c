#pragma once
// The one-button message panel that tells the player why a rewarded video paid nothing. Show puts
// the text in and opens the panel; the OK button closes it.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class Text;
} // namespace engine

namespace game {

class AdInfoView : public engine::Component {
public:
    // Scene data.
    engine::Text* infoText = nullptr;
    engine::Button* okButton = nullptr;

    // Activates the panel's object with `text` in the label.
    void Show(const std::string& text);
    [[nodiscard]] bool IsShown() const;
    [[nodiscard]] const std::string& GetText() const;

protected:
    // Wired when the panel first opens: a press on OK can come in the very next frame's input,
    // before a first-frame hook would have run.
    void Awake() override;
};

} // namespace game
