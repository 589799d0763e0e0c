/*
 * Plays the two ball boosters by tapping their buttons, which the constructor looks up once,
 * through AutoPlayer::TapObject. Each call of Update first counts rewards that have come in, then
 * deals with an open last-chance panel, and only without one considers the extra ball. The asked
 * flags limit each offer to one accepted tap and the counted flags limit each reward to one count.
 * Nothing here clears them, so a new level needs a new object.
 */
#include "game/autoplay/AutoPlayBoosters.h"

#include "engine/scene/Scene.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/economy/boosters/ExtraBallInGameController.h"
#include "game/economy/boosters/LastChanceToEarnExtraBallPanel.h"
#include "game/entities/ball/FallObjectController.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/play/DesignTool.h"
#include "game/flow/GameScene.h"

namespace game {

namespace {

// Gives null both for a missing object and for one without the component, so callers need a single
// null check.
template <class T> T* Find(engine::Scene& scene, const char* name) {
    engine::SceneObject* object = scene.Find(name);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

} // namespace

AutoPlayBoosters::AutoPlayBoosters(engine::Scene& scene)
    : _extraBall(Find<ExtraBallInGameController>(scene, EXTRA_BALL_BOOSTER)),
      _lastChance(Find<LastChanceToEarnExtraBallPanel>(scene, LAST_CHANCE_BOOSTER)),
      _extraBallButton(scene.Find(EXTRA_BALL_BUTTON)), _lastChancePanel(scene.Find(LAST_CHANCE_PANEL)),
      _watchButton(scene.Find(LAST_CHANCE_WATCH)), _noThanksButton(scene.Find(LAST_CHANCE_NO_THANKS)) {}

void AutoPlayBoosters::CountRewards(AutoPlayer& player) {
    // A reward shows in the booster's own state once its video has been watched to the end.
    if (_extraBallAsked && !_extraBallCounted && _extraBall != nullptr && _extraBall->IsUsed()) {
        _extraBallCounted = true;
        player.CountVideoWatched();
    }
    if (_lastChanceAsked && !_lastChanceCounted && _lastChance != nullptr && !_lastChance->IsNotUsed()) {
        _lastChanceCounted = true;
        player.CountVideoWatched();
    }
}

bool AutoPlayBoosters::Update(AutoPlayer& player, GameScene& scene, double now) {
    CountRewards(player);
    if (_lastChancePanel != nullptr && _lastChancePanel->IsActiveInHierarchy()) {
        // The flag is set only when the tap was really queued, so a refused tap is tried again in
        // a later frame. Once it is set, a panel that is still open gets the "no thanks" tap
        // instead.
        if (player.takeOffers && !_lastChanceAsked && player.TapObject(_watchButton, now)) {
            _lastChanceAsked = true;
        } else {
            player.TapObject(_noThanksButton, now); // shown once the countdown has run out
        }
        return true;
    }

    if (!player.takeOffers || _extraBallAsked || scene.GetFallObjectController().GetBallCount() > 0.0f) {
        return false;
    }
    const BreakableObjectController* blocks = scene.GetDesignTool().GetBreakableObjectController();
    // A negative drop time means that no ball has been dropped yet, so there is no last ball to
    // wait for.
    const double lastDrop = player.GetLastDropTime();
    if (blocks == nullptr || blocks->CheckDamageTakenEnough() || lastDrop < 0.0 ||
        now - lastDrop < AutoPlayer::BALL_INTERVAL) {
        return false;
    }
    if (player.TapObject(_extraBallButton, now)) {
        _extraBallAsked = true;
        return true;
    }
    return false;
}

} // namespace game
