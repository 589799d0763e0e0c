// GameSceneMediator: the handlers of the skin collection. A completed skin's ball is owned from
// the moment the skin completes (booked with the win that completes it), whatever the player does
// with the claim offer; claiming it with a video also puts it in use and adds the tuning's mass
// bonus. Each handler ends with the progress record saved. A stored skin index outside the skins (a broken
// save) is taken as "every skin collected": nothing is completed or claimed.

#include "game/data/Setting.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/flow/GameScene.h"
#include "game/flow/GameSceneMediator.h"
#include "game/save/FallObjectInitialState.h"

namespace game {

void GameSceneMediator::CompleteSkinPieces() {
    if (_skinCompletedAtWin) {
        return; // booked with the win that completed it
    }
    CompleteSkin();
    SaveState();
}

void GameSceneMediator::CompleteSkin() {
    FallObjectInitialState& state = State();
    FallObjectSkinController& skins = _scene->GetFallObjectSkinController();
    if (!skins.HasSkin(state.nextFallObjectSkin)) {
        return;
    }
    state.progressNewFallObjectSkin = 0.0f;
    state.lastEarnedFallObjectSkin = state.nextFallObjectSkin;
    state.nextFallObjectSkin += 1;
    const std::int32_t id = skins.FindEarnedSkinID(state.lastEarnedFallObjectSkin);
    state.hasProductSaveDataList.push_back(HasProductSaveData{id});
}

void GameSceneMediator::EarnFallObjectSkin() {
    FallObjectSkinController& skins = _scene->GetFallObjectSkinController();
    if (!skins.HasSkin(State().lastEarnedFallObjectSkin)) {
        SaveState();
        return;
    }
    const std::int32_t id = skins.FindEarnedSkinID(State().lastEarnedFallObjectSkin);
    ChangeBallMaterial(id);
    FallObjectInitialState& state = State();
    state.fakeMass += static_cast<float>(_scene->GetSetting().addedMassForEarnNewSkin);
    state.adWatchedProductDataList.push_back(AdWatchedLegendaryProductData{id, 1});
    SaveState();
}

void GameSceneMediator::LoseFallObjectSkin() {
    SaveState();
}

} // namespace game
