#include "game/views/popups/RateUsView.h"

#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace game {

void RateUsView::Start() {
    if (_noButton != nullptr) {
        _noButton->AddListener([this] { GetSceneObject().SetActive(false); });
    }
}

void RateUsView::Show(std::function<void()> action) {
    if (_yesButton != nullptr) {
        _yesListener = _yesButton->onClick.Subscribe([this, action = std::move(action)] {
            // Taken once: a second click on a stale button opens nothing again.
            _yesListener.Reset();
            GetSceneObject().SetActive(false);
            if (action) {
                action();
            }
        });
    }
    GetSceneObject().SetActive(true);
}

} // namespace game
