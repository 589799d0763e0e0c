/*
 * Runs the guided steps by switching scene objects on and off. The upgrade steps form a chain in
 * which closing mass opens speed, closing speed opens income, and closing income fires
 * CloseTutorialSignal. The tap-to-drop step instead counts taps that meet a block in _dropCount
 * and fires the same signal on the second. While its overlay is active, LateUpdate keeps the
 * overlay's hole fitted around the block's pieces.
 */
#include "game/entities/play/Tutorial.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Screen.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/play/CutOutMask.h"
#include "game/entities/play/FallAndBreakableObjectSetter.h"
#include "game/signals/CloseTutorialSignal.h"
#include "game/views/MarketButtonController.h"
#include "utils/LayerNames.h"
#include "utils/RayHelper.h"

namespace game {

namespace {

// Show, Hide and ObjectOf accept null, so a scene may leave out an element without each step
// having to check for it.
void Show(engine::SceneObject* object) {
    if (object != nullptr) {
        object->SetActive(true);
    }
}

void Hide(engine::SceneObject* object) {
    if (object != nullptr) {
        object->SetActive(false);
    }
}

engine::SceneObject* ObjectOf(engine::Text* text) {
    return text != nullptr ? &text->GetSceneObject() : nullptr;
}

} // namespace

void Tutorial::Inject(engine::Injector& in) {
    _signalBus = &in.Resolve<engine::SignalBus>();
    _marketButtonController = &in.Resolve<MarketButtonController>();
    _fallAndBreakableObjectSetter = &in.Resolve<FallAndBreakableObjectSetter>();
}

// -- tap to drop --------------------------------------------------------------------------------

void Tutorial::OpenTapToDropTutorial() {
    Show(outSideButton);
    Hide(upgradeMassButton);
    Hide(speedButton);
    Hide(incomeButton);
    Show(ObjectOf(tapToDropText));
    Show(tapToDropTutorial);
    // Fits the hole at once, so that the overlay does not first appear with the hole where the
    // scene put it.
    FitHoleOverBlock();
}

void Tutorial::CloseTapToDropTutorial() {
    Hide(upgradeMassButton);
    Hide(speedButton);
    Hide(incomeButton);
    if (!TapMeetsBlock()) {
        return; // a tap beside the block does not count
    }
    // Counted only after the block test, so a tap beside the block advances nothing.
    ++_dropCount;
    if (_dropCount == 1) {
        CutOutMask* overlay = tapToDropTutorial != nullptr
                                  ? tapToDropTutorial->GetComponentInChildren<CutOutMask>(true)
                                  : nullptr;
        if (overlay != nullptr) {
            // The colour must be saved before the alpha goes to 0, since the delayed call below
            // restores the mask from _maskColor.
            _maskColor = overlay->GetColor();
            overlay->SetAlpha(0.0f);
        }
        Hide(tapToDropTutorial);
        Hide(ObjectOf(tapToDropText));
        _marketButtonController->OutsideOfTheButtonsPressed();
        // The overlay pointer is captured so the delayed call reaches the same mask. The colour is
        // put back before the tutorial object is shown, or the mask would return transparent.
        Invoke(TAP_AGAIN_DELAY, [this, overlay] {
            if (overlay != nullptr) {
                overlay->SetColor(_maskColor);
            }
            Hide(temporaryBallCountTextTwo);
            Show(temporaryBallCountTextOne);
            if (tapToDropText != nullptr) {
                tapToDropText->SetText(tapAgainText);
            }
            Show(ObjectOf(tapToDropText));
            Show(tapToDropTutorial);
        });
    }
    if (_dropCount >= 2) {
        Hide(temporaryBallCountTextTwo);
        Hide(temporaryBallCountTextOne);
        Hide(temporaryMassText);
        _marketButtonController->OutsideOfTheButtonsPressed();
        Hide(ObjectOf(tapToDropText));
        Hide(tapToDropTutorial);
        // Fired last, so the step's texts and overlay are already hidden and the second drop
        // requested when the handlers run.
        _signalBus->Fire(CloseTutorialSignal{});
    }
}

bool Tutorial::TapMeetsBlock() {
    auto* input = GetEngine().GetSystem<engine::Input>();
    auto* physics = GetEngine().GetSystem<engine::PhysicsWorld>();
    if (cam == nullptr || input == nullptr || physics == nullptr) {
        return false;
    }
    _ray = cam->ScreenPointToRay(input->GetPointerPosition());
    // The optional is overwritten by each cast, so a miss clears the hit of an earlier tap.
    _hit = physics->Raycast(_ray.origin, _ray.direction, std::numeric_limits<float>::max(),
                            utils::RayHelper::LayerMaskOf(utils::LayerNames::BREAKABLE_OBJECT_INT));
    return _hit.has_value();
}

void Tutorial::FitHoleOverBlock() {
    const BreakableObject* block = _fallAndBreakableObjectSetter->GetBreakableObject();
    const engine::Canvas* canvas =
        tapToDropHole != nullptr ? engine::ui::FindRootCanvas(tapToDropHole->GetSceneObject()) : nullptr;
    if (block == nullptr || canvas == nullptr || cam == nullptr) {
        return;
    }
    // The camera's screen may not have caught up with the window yet in the frame the level loads.
    if (const auto* screen = GetEngine().GetSystem<engine::Screen>()) {
        cam->screenSize = screen->GetSize();
    }
    // The bounds start inverted, low at the largest float and high at the lowest, so the first
    // visible piece sets both. If they are still inverted after the loop, no piece was in front of
    // the camera.
    glm::vec2 low{std::numeric_limits<float>::max()};
    glm::vec2 high{std::numeric_limits<float>::lowest()};
    for (const engine::MeshRenderer* piece : block->GetPieceMeshRenderers()) {
        const glm::vec3 screen = cam->WorldToScreenPoint(piece->GetTransform().GetPosition());
        if (screen.z <= 0.0f) {
            continue; // behind the camera
        }
        // The hole is laid out in canvas units, so pixels are converted before the bounds grow.
        const glm::vec2 point = canvas->ScreenToCanvas(glm::vec2(screen));
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    if (low.x > high.x) {
        return; // no piece in view: the hole stays where the scene put it
    }
    // A round hole around the whole block.
    const glm::vec2 size = high - low;
    // The bounds hold piece positions, not their outlines, and the margin adds room on both sides.
    // Bounds from (100, 200) to (300, 260) with margin 36 give side 200 + 72 = 272, centred on
    // (200, 230).
    const float side = std::max(size.x, size.y) + 2.0f * holeMargin;
    tapToDropHole->SetAnchoredPosition((low + high) * 0.5f);
    tapToDropHole->sizeDelta = glm::vec2(side);
}

void Tutorial::LateUpdate() {
    // The camera frames the level and the window may be resized while the step waits for its tap:
    // the hole follows the block.
    if (tapToDropTutorial != nullptr && tapToDropTutorial->IsActiveInHierarchy()) {
        FitHoleOverBlock();
    }
}

// -- upgrades -----------------------------------------------------------------------------------

void Tutorial::OpenUpgradeMassTutorial() {
    Hide(mass);
    Hide(ballCount);
    Hide(outSideButton);
    // One button at a time: the speed and income buttons come with their own steps.
    Show(upgradeMassButton);
    Hide(incomeButton);
    Hide(speedButton);
    Show(upgradeMassTutorial);
    Show(ObjectOf(increaseWeightText));
}

void Tutorial::CloseUpgradeMassTutorial() {
    // The next step opens first; its Open call also hides this step's button, which leaves only
    // the overlay and the line to hide here.
    OpenSpeedTutorial();
    Show(temporaryMassText);
    Hide(upgradeMassTutorial);
    Hide(ObjectOf(increaseWeightText));
}

void Tutorial::OpenSpeedTutorial() {
    Hide(outSideButton);
    Hide(upgradeMassButton);
    Hide(incomeButton);
    Show(speedButton);
    Show(speedTutorial);
    Show(ObjectOf(speedText));
}

void Tutorial::CloseSpeedTutorial() {
    OpenIncomeTutorial();
    // This text stays up through the income step and is hidden when that step closes.
    Show(temporaryBallCountTextTwo);
    Hide(speedTutorial);
    Hide(ObjectOf(speedText));
}

void Tutorial::OpenIncomeTutorial() {
    Hide(outSideButton);
    Hide(upgradeMassButton);
    Hide(speedButton);
    Show(incomeButton);
    Show(ObjectOf(incomeText));
    Show(incomeTutorial);
}

void Tutorial::CloseIncomeTutorial() {
    // Opening the tap-to-drop step shows the play-area button and hides the upgrade buttons. Its
    // line and overlay are not wanted here, so they are hidden again below; hiding them before
    // this call would leave them showing.
    OpenTapToDropTutorial();
    Hide(ObjectOf(incomeText));
    Hide(incomeTutorial);
    Hide(temporaryBallCountTextTwo);
    Hide(temporaryBallCountTextOne);
    Hide(temporaryMassText);
    Hide(ObjectOf(tapToDropText));
    Hide(tapToDropTutorial);
    // The regular displays the upgrade steps hid come back for the level's play.
    Show(mass);
    Show(ballCount);
    _signalBus->Fire(CloseTutorialSignal{});
}

void Tutorial::CloseTutorials() {
    // Deactivates the object this component sits on, not the separate step objects one by one.
    GetSceneObject().SetActive(false);
}

} // namespace game
