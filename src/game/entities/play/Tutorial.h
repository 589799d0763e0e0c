#pragma once
// The first-time player's two guided runs, chosen by the level flow from the play count.
//
// Tap to drop (the first play): a darkening overlay with a hole over the block, a moving tap icon
// and a line ask for a tap. The tutorial's play-area button takes every tap: a tap that meets no
// block is ignored; the first on a block drops a ball (through the market, which fires
// StartGameSignal) and hides the overlay, which comes back after TAP_AGAIN_DELAY seconds with the
// line "Tap Again to Drop"; the second drops the other ball and fires CloseTutorialSignal.
//
// Upgrades (the second play): the overlay's hole and a pointer move from the mass card to the
// speed card to the income card, with only that card's tutorial button shown; the income button
// fires CloseTutorialSignal. The Close operations are the handlers of the tutorial's own buttons;
// the scene decides what else those buttons do (the upgrade buttons also buy their upgrade).

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class RectTransform;
class SceneObject;
class SignalBus;
class Text;
} // namespace engine

namespace game {

class FallAndBreakableObjectSetter;
class MarketButtonController;

class Tutorial : public engine::Component {
public:
    static constexpr const char* TAP_AGAIN_TEXT = "Tap Again to Drop";
    static constexpr float TAP_AGAIN_DELAY = 2.0f; // seconds from the first drop to the overlay's return

    // -- scene data, set by the scene builder
    engine::SceneObject* upgradeMassButton = nullptr; // the tutorial's own buttons over the upgrades
    engine::SceneObject* speedButton = nullptr;
    engine::SceneObject* incomeButton = nullptr;
    engine::SceneObject* outSideButton = nullptr;       // the play-area button of the tap-to-drop step
    engine::SceneObject* upgradeMassTutorial = nullptr; // each step's overlay and pointer
    engine::SceneObject* incomeTutorial = nullptr;
    engine::SceneObject* speedTutorial = nullptr;
    engine::SceneObject* tapToDropTutorial = nullptr; // holds the CutOutMask
    engine::Text* tapToDropText = nullptr;            // each step's line
    engine::Text* increaseWeightText = nullptr;
    engine::Text* speedText = nullptr;
    engine::Text* incomeText = nullptr;
    engine::SceneObject* temporaryBallCountTextOne = nullptr; // shown over the overlay
    engine::SceneObject* temporaryBallCountTextTwo = nullptr;
    engine::SceneObject* temporaryMassText = nullptr;
    engine::SceneObject* mass = nullptr; // the regular displays, hidden during the upgrade steps
    engine::SceneObject* ballCount = nullptr;
    engine::Camera* cam = nullptr; // turns taps into rays
    // The line of the second tap ("Tap Again to Drop", or its translation).
    std::string tapAgainText = TAP_AGAIN_TEXT;
    // The tap-to-drop overlay's hole, an element pinned at its parent's lower-left corner; when
    // set, opening the step fits it around the block on screen with this margin (canvas units).
    engine::RectTransform* tapToDropHole = nullptr;
    float holeMargin = 36.0f;

    // The scene's signal bus and market; the level set-up, when bound, for the hole.
    void Inject(engine::Injector& in) override;

    void OpenTapToDropTutorial();
    // The play-area button's handler.
    void CloseTapToDropTutorial();
    void OpenUpgradeMassTutorial();
    void CloseUpgradeMassTutorial(); // the mass button's handler
    void OpenSpeedTutorial();
    void CloseSpeedTutorial(); // the speed button's handler
    void OpenIncomeTutorial();
    void CloseIncomeTutorial(); // the income button's handler
    // Hides the tutorial's own object.
    void CloseTutorials();

    // Taps on a block counted by the tap-to-drop step.
    [[nodiscard]] std::int32_t GetDropCount() const { return _dropCount; }

protected:
    void LateUpdate() override;

private:
    // Whether the ray through the pointer meets a block (layer "breakableObject").
    bool TapMeetsBlock();
    void FitHoleOverBlock();

    engine::SignalBus* _signalBus = nullptr;
    MarketButtonController* _marketButtonController = nullptr;
    FallAndBreakableObjectSetter* _fallAndBreakableObjectSetter = nullptr;
    engine::Ray _ray;
    std::optional<engine::PhysicsRaycastHit> _hit;
    std::int32_t _dropCount = 0;
    glm::vec4 _maskColor{0.0f};
};

} // namespace game
