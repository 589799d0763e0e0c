#include "game/views/AdInfoView.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

void AdInfoView::Awake() {
    if (okButton != nullptr) {
        // The button is part of the panel and goes with it, so the listener never outlives it.
        okButton->AddListener([this] { GetSceneObject().SetActive(false); });
    }
}

void AdInfoView::Show(const std::string& text) {
    if (infoText != nullptr) {
        infoText->SetText(text);
    }
    GetSceneObject().SetActive(true);
}

bool AdInfoView::IsShown() const {
    return GetSceneObject().IsActiveInHierarchy();
}

const std::string& AdInfoView::GetText() const {
    static const std::string none;
    return infoText != nullptr ? infoText->GetText() : none;
}

} // namespace game
