/*
 * Taps the first active tutorial upgrade button and holds the frame for as long as one is shown.
 * The cost is the difference between the balance when the first button appeared and the balance
 * once none is left.
 */
#include "game/autoplay/AutoPlayTutorial.h"

#include "engine/scene/SceneObject.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/entities/play/Tutorial.h"
#include "game/flow/GameScene.h"
#include "game/views/GameView.h"

namespace game {

bool AutoPlayTutorial::Update(AutoPlayer& player, GameScene& scene, double now) {
    const Tutorial& tutorial = scene.GetTutorial();
    engine::SceneObject* shown = nullptr;
    for (engine::SceneObject* button :
         {tutorial.upgradeMassButton, tutorial.speedButton, tutorial.incomeButton}) {
        if (button != nullptr && button->IsActiveInHierarchy()) {
            shown = button;
            break;
        }
    }
    const std::int32_t balance = scene.GetGameView().GetCoin();
    if (shown == nullptr) {
        if (_following) {
            _following = false;
            // A balance of 100 at the first button and 40 now adds 60.
            _coinsSpent += _balanceBefore - balance;
        }
        return false;
    }
    if (!_following) {
        _following = true;
        _balanceBefore = balance;
    }
    player.TapObject(shown, now);
    return true;
}

} // namespace game
