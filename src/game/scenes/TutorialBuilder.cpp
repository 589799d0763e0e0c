#include "game/scenes/TutorialBuilder.h"

#include <string>

#include "engine/di/Container.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/entities/play/CutOutMask.h"
#include "game/entities/play/DragAndDropUIEntity.h"
#include "game/entities/play/Tutorial.h"
#include "game/scenes/GameViewBuilder.h"
#include "game/scenes/UiBuilding.h"
#include "game/views/GameIcons.h"
#include "game/views/HomeView.h"
#include "game/views/MarketButtonController.h"
#include "game/views/MassText.h"
#include "game/views/TextMirror.h"

namespace game {

using namespace ui_building;

namespace {

constexpr glm::vec4 SHADE{0.02f, 0.03f, 0.08f, 0.74f};
constexpr glm::vec4 RING{1.0f, 0.86f, 0.30f, 1.0f};
constexpr glm::vec4 PILL{0.05f, 0.07f, 0.12f, 0.85f};
constexpr glm::vec4 CLEAR{1.0f, 1.0f, 1.0f, 0.0f};

constexpr glm::vec2 LOWER_LEFT{0.0f, 0.0f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
constexpr glm::vec2 CENTRE{0.5f, 0.5f};

// Where the round hole waits until it is fitted around the block.
constexpr glm::vec2 HOLE_START{270.0f, 400.0f};
constexpr float HOLE_SIZE = 240.0f;
constexpr float RING_WIDTH = 5.0f;
// The tap icon rests with its finger tip near the hole's centre and traces a small triangle.
constexpr glm::vec2 TAP_ICON_POSITION{14.0f, -44.0f};
constexpr glm::vec2 TAP_ICON_SIZE{88.0f, 88.0f};
constexpr glm::vec2 TAP_WAYPOINTS[] = {{34.0f, -26.0f}, {-34.0f, -26.0f}, {0.0f, 0.0f}};
// The pointer of an upgrade step stands under its card (where the ball counter and the mass are,
// hidden during these steps) and pokes up at it.
constexpr float POINTER_GAP = -34.0f;
constexpr glm::vec2 POINTER_SIZE{76.0f, 76.0f};
constexpr glm::vec2 POINTER_WAYPOINTS[] = {{0.0f, 20.0f}, {0.0f, 0.0f}};
constexpr float CARD_MARGIN = 3.0f;
constexpr float FRAME_WIDTH = 6.0f;
constexpr float STEP_LINE_Y = 334.0f; // just above the cards
constexpr float TAP_LINE_Y = 230.0f;  // where the cards stand later: the first play has none

// A rectangle laid out as `model` is, in a parent that covers the same area as the model's.
engine::SceneObject& Over(engine::SceneObject& parent, std::string name, const engine::SceneObject& model,
                          float grow = 0.0f) {
    auto& object = Child(parent, std::move(name));
    auto& rect = object.AddComponent<engine::RectTransform>();
    const auto* source = model.GetComponent<engine::RectTransform>();
    if (source != nullptr) {
        rect.anchorMin = source->anchorMin;
        rect.anchorMax = source->anchorMax;
        rect.pivot = source->pivot;
        rect.sizeDelta = source->sizeDelta + glm::vec2(2.0f * grow);
        rect.SetAnchoredPosition(source->GetAnchoredPosition());
    }
    return object;
}

CutOutMask& Overlay(engine::SceneObject& step, const std::string& name) {
    auto& object = Stretched(step, name);
    auto& overlay = object.AddComponent<CutOutMask>();
    overlay.SetColor(SHADE);
    overlay.raycastTarget = true; // the dark part takes the presses it covers
    return overlay;
}

engine::Mask& MakeHole(engine::SceneObject& hole, engine::SpriteRef shape) {
    Decor(hole, std::move(shape), WHITE);
    return hole.AddComponent<engine::Mask>();
}

// An icon that loops through waypoints laid out as its children.
engine::SceneObject& MovingIcon(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size, const glm::vec2* waypoints,
                                std::size_t count) {
    auto& icon = Pinned(parent, name, anchor, position, size);
    FittedDecor(icon, engine::Sprite::Make(engine::SpriteShape::Hand), WHITE).maskTest =
        engine::MaskTest::Always;
    for (std::size_t i = 0; i < count; ++i) {
        Pinned(icon, name + "Waypoint" + std::to_string(i + 1), CENTRE, waypoints[i], {1.0f, 1.0f});
    }
    icon.AddComponent<DragAndDropUIEntity>();
    return icon;
}

engine::Text& StepLine(engine::SceneObject& root, const char* name, glm::vec2 anchor, glm::vec2 position,
                       std::string text) {
    // On a dark pill of its own (drawn first, on the same object, so the step shows and hides
    // them together), so that it reads over the overlay and the bright cards alike.
    auto& object = Pinned(root, name, anchor, position, {470.0f, 66.0f});
    Decor(object, engine::Sprite::MakeRounded(0.5f), PILL);
    auto& line = LineLabel(object, std::move(text), 36.0f, WHITE);
    object.SetActive(false);
    return line;
}

engine::SceneObject& TapToDropStep(engine::SceneObject& root, Tutorial& tutorial) {
    auto& step = Stretched(root, "TapToDropTutorial");
    Overlay(step, "TapToDropOverlay");
    auto& hole = Pinned(step, "TapToDropHole", LOWER_LEFT, HOLE_START, glm::vec2(HOLE_SIZE));
    MakeHole(hole, engine::Sprite::Make(engine::SpriteShape::Circle));
    // A disc a little larger than the hole, drawn only outside it: a thin ring round the hole.
    auto& ring = Stretched(hole, "TapToDropRing", glm::vec2(-RING_WIDTH), glm::vec2(RING_WIDTH));
    FittedDecor(ring, engine::Sprite::Make(engine::SpriteShape::Circle), RING).maskTest =
        engine::MaskTest::Outside;
    MovingIcon(hole, "TapIcon", CENTRE, TAP_ICON_POSITION, TAP_ICON_SIZE, TAP_WAYPOINTS,
               std::size(TAP_WAYPOINTS));
    tutorial.tapToDropHole = hole.GetComponent<engine::RectTransform>();
    step.SetActive(false);
    return step;
}

// The overlay with a hole over `card`, a frame round the hole and a pointer under it.
engine::SceneObject& UpgradeStep(engine::SceneObject& root, const char* name,
                                 const engine::SceneObject& card) {
    const std::string prefix = name;
    auto& step = Stretched(root, name);
    Overlay(step, prefix + "Overlay");
    // Drawn only outside the hole: a frame as wide as it is larger.
    auto& frame = Over(step, prefix + "Frame", card, CARD_MARGIN + FRAME_WIDTH);
    Decor(frame, engine::Sprite::MakeRounded(0.2f), RING).maskTest = engine::MaskTest::Outside;
    auto& hole = Over(step, prefix + "Hole", card, CARD_MARGIN);
    MakeHole(hole, engine::Sprite::MakeRounded(0.18f));
    auto& pointerArea = Over(step, prefix + "PointerArea", card);
    MovingIcon(pointerArea, prefix + "Pointer", BOTTOM, {0.0f, POINTER_GAP}, POINTER_SIZE, POINTER_WAYPOINTS,
               std::size(POINTER_WAYPOINTS));
    step.SetActive(false);
    return step;
}

// A bright stand-in for a display the overlay darkens: a pill with an icon and a label.
engine::SceneObject& StandIn(engine::SceneObject& root, const char* name, const engine::SceneObject& model,
                             engine::SpriteRef icon, std::string text, engine::Text** label) {
    auto& object = Over(root, name, model);
    Decor(object, engine::Sprite::MakeRounded(0.5f), PILL);
    auto& iconObject =
        Pinned(object, std::string(name) + "Icon", {0.0f, 0.5f}, {34.0f, 0.0f}, {42.0f, 42.0f});
    FittedDecor(iconObject, std::move(icon), WHITE);
    auto& line = LineLabel(Stretched(object, std::string(name) + "Label", {62.0f, 0.0f}, {-12.0f, 0.0f}),
                           std::move(text), 32.0f);
    if (label != nullptr) {
        *label = &line;
    }
    object.SetActive(false);
    return object;
}

// A press area over `model` that runs `press`, hidden until its step.
engine::SceneObject& PressArea(engine::SceneObject& root, const char* name, const engine::SceneObject& model,
                               std::function<void()> press) {
    auto& object = Over(root, name, model);
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(CLEAR); // presses stop on it; the card under it shows through
    object.AddComponent<engine::Button>().AddListener(std::move(press));
    object.SetActive(false);
    return object;
}

} // namespace

Tutorial& BuildTutorial(engine::Container& container, engine::SceneObject& sceneCanvas,
                        const GameViewObjects& views, MarketButtonController& market,
                        engine::Camera& camera) {
    const Translate translate = TranslatorOf(container.Resolve<engine::Localization>());
    auto& root = Stretched(sceneCanvas, "Tutorial");
    if (views.homeView != nullptr) {
        views.homeView->GetSceneObject().GetTransform().SetAsLastSibling();
    }
    auto& tutorial = root.AddComponent<Tutorial>();
    container.Bind<Tutorial>().FromInstance(tutorial).AsCached();
    tutorial.cam = &camera;
    tutorial.tapAgainText = translate("tutorial_tap_again");

    // The regular displays are the panels of the ball counter's and the mass's labels.
    engine::SceneObject* ballCounter = nullptr;
    if (views.leftBallText != nullptr) {
        if (engine::Transform* parent = views.leftBallText->GetTransform().GetParent()) {
            ballCounter = &parent->GetSceneObject();
        }
    }
    engine::SceneObject* massPanel = nullptr;
    if (views.massText != nullptr && views.massText->text != nullptr) {
        if (engine::Transform* parent = views.massText->text->GetTransform().GetParent()) {
            massPanel = &parent->GetSceneObject();
        }
    }
    tutorial.ballCount = ballCounter;
    tutorial.mass = massPanel;

    tutorial.tapToDropTutorial = &TapToDropStep(root, tutorial);
    tutorial.upgradeMassTutorial = &UpgradeStep(root, "UpgradeMassTutorial", *market.upgradeMassButton);
    tutorial.speedTutorial = &UpgradeStep(root, "SpeedTutorial", *market.speedButton);
    tutorial.incomeTutorial = &UpgradeStep(root, "IncomeTutorial", *market.incomeButton);

    tutorial.tapToDropText =
        &StepLine(root, "TapToDropText", BOTTOM, {0.0f, TAP_LINE_Y}, translate("tutorial_tap_to_drop"));
    tutorial.increaseWeightText =
        &StepLine(root, "IncreaseWeightText", BOTTOM, {0.0f, STEP_LINE_Y}, translate("tutorial_weight"));
    tutorial.speedText =
        &StepLine(root, "SpeedText", BOTTOM, {0.0f, STEP_LINE_Y}, translate("tutorial_speed"));
    tutorial.incomeText =
        &StepLine(root, "IncomeText", BOTTOM, {0.0f, STEP_LINE_Y}, translate("tutorial_income"));

    if (ballCounter != nullptr) {
        tutorial.temporaryBallCountTextOne =
            &StandIn(root, "TemporaryBallCountTextOne", *ballCounter, icons::Ball(), "x 1", nullptr);
        tutorial.temporaryBallCountTextTwo =
            &StandIn(root, "TemporaryBallCountTextTwo", *ballCounter, icons::Ball(), "x 2", nullptr);
    }
    if (massPanel != nullptr) {
        engine::Text* label = nullptr;
        auto& standIn = StandIn(root, "TemporaryMassText", *massPanel, icons::Ball(), "", &label);
        auto& mirror = standIn.AddComponent<TextMirror>();
        mirror.source = views.massText->text;
        mirror.target = label;
        tutorial.temporaryMassText = &standIn;
    }

    auto& playArea = Stretched(root, "TutorialPlayArea");
    playArea.AddComponent<engine::Image>().SetColor(CLEAR);
    playArea.AddComponent<engine::Button>().AddListener([&tutorial] { tutorial.CloseTapToDropTutorial(); });
    playArea.SetActive(false);
    tutorial.outSideButton = &playArea;

    tutorial.upgradeMassButton =
        &PressArea(root, "TutorialMassButton", *market.upgradeMassButton, [&market, &tutorial] {
            market.UpgradeMassButtonPressed();
            tutorial.CloseUpgradeMassTutorial();
        });
    tutorial.speedButton = &PressArea(root, "TutorialSpeedButton", *market.speedButton, [&market, &tutorial] {
        market.SpeedPressed();
        tutorial.CloseSpeedTutorial();
    });
    tutorial.incomeButton =
        &PressArea(root, "TutorialIncomeButton", *market.incomeButton, [&market, &tutorial] {
            market.IncomePressed();
            tutorial.CloseIncomeTutorial();
        });
    return tutorial;
}

} // namespace game
