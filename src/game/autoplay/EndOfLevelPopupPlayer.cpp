#include "game/autoplay/EndOfLevelPopupPlayer.h"

#include "core/PopupController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/flow/GameScene.h"
#include "game/views/popups/EarnSkinPopup.h"
#include "game/views/popups/LevelFinishedPopupView.h"
#include "game/views/popups/MultiplierCoinController.h"

namespace game {

namespace {

bool IsShown(const engine::SceneObject* object) {
    return object != nullptr && object->IsActiveInHierarchy();
}

engine::SceneObject* ObjectOf(engine::Component* component) {
    return component != nullptr ? &component->GetSceneObject() : nullptr;
}

} // namespace

bool EndOfLevelPopupPlayer::Update(AutoPlayer& player, GameScene& scene, double now) {
    if (auto* popup =
            dynamic_cast<LevelFinishedPopupView*>(scene.GetPopupController().GetActivePopupView())) {
        _popup = popup;
    }
    if (_popup == nullptr) {
        return false;
    }
    CountVideos(player);
    if (_popup->HasLeft() || !IsShown(&_popup->GetSceneObject())) {
        return false;
    }
    // A completed skin's claim offer covers the popup until it is answered.
    if (EarnSkinPopup* skin = _popup->earnSkinPopup; skin != nullptr && IsShown(&skin->GetSceneObject())) {
        _skinOfferShown = true;
        if (!player.TapObject(player.takeOffers ? ObjectOf(skin->button) : nullptr, now)) {
            player.TapObject(ObjectOf(skin->noThanksButton), now);
        }
        return true;
    }
    MultiplierCoinController* multiplier = _popup->multiplierCoinController;
    if (multiplier == nullptr || !IsShown(&multiplier->GetSceneObject())) {
        player.TapObject(_popup->nextLevelButton, now);
        return true;
    }
    // The claim is wired on the block's first frame, when the pointer starts; a claim whose video
    // paid nothing leaves the pointer stopped, and no-thanks is the way on.
    if (player.takeOffers && multiplier->IsPointerMoving()) {
        player.TapObject(ObjectOf(multiplier->button), now);
    } else {
        player.TapObject(ObjectOf(multiplier->noThanksButton), now);
    }
    return true;
}

void EndOfLevelPopupPlayer::CountVideos(AutoPlayer& player) {
    if (_popup == nullptr) {
        return;
    }
    // A claimed offer closes with its claim button hidden; no-thanks leaves the button as it was.
    const EarnSkinPopup* skin = _popup->earnSkinPopup;
    if (_skinOfferShown && !_skinCounted && skin != nullptr && !IsShown(&skin->GetSceneObject()) &&
        skin->button != nullptr && !skin->button->GetSceneObject().IsActiveSelf()) {
        _skinCounted = true;
        player.CountVideoWatched();
    }
    const MultiplierCoinController* multiplier = _popup->multiplierCoinController;
    if (!_multiplierCounted && multiplier != nullptr && multiplier->IsClaimed()) {
        _multiplierCounted = true;
        player.CountVideoWatched();
    }
}

std::int32_t EndOfLevelPopupPlayer::GetMultiplier() const {
    if (_popup == nullptr || _popup->multiplierCoinController == nullptr) {
        return 1;
    }
    return _popup->multiplierCoinController->GetPaidMultiplier();
}

} // namespace game
