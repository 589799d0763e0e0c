#pragma once
// Shows another label's text: a stand-in label (a tutorial's copy of a display it covers) reads
// its source once per frame, after every update, so it always says what the source says.

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace game {

class TextMirror : public engine::Component {
public:
    engine::Text* source = nullptr; // scene data
    engine::Text* target = nullptr;

protected:
    void OnEnable() override { Copy(); }
    void LateUpdate() override { Copy(); }

private:
    void Copy() {
        if (source != nullptr && target != nullptr && target->GetText() != source->GetText()) {
            target->SetText(source->GetText());
        }
    }
};

} // namespace game
